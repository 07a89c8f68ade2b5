#pragma once

class Dataset;
class QGridLayout;
class QString;
class QWidget;

// Small pieces the record editors' pages share.

// A page of fields inside a frameless area that scrolls when the window is smaller than the page,
// so every editor fits a small screen; the page keeps its name and its fields their widths.
QWidget *scrolling(QWidget *page);

// A create or maintain button in the grid column after its box, next after it in tab order.
void placeBeside(QGridLayout *grid, QWidget *box, QWidget *button);

// A Yes/No column of the current record holds "Yes" (a trailing blank or none).
bool isTicked(const Dataset *ds, const QString &field);
