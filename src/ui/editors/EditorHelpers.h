#pragma once

class Dataset;
class QGridLayout;
class QString;
class QWidget;

// Small pieces the record editors' pages share.

// Fields nobody types into look it: shaded like the window behind them.
void shadeReadOnly(QWidget *field);
// Every read-only field (DBText) inside root.
void shadeReadOnlyFields(QWidget *root);

// A create or maintain button in the grid column after its box, next after it in tab order.
void placeBeside(QGridLayout *grid, QWidget *box, QWidget *button);

// A Yes/No column of the current record holds "Yes" (a trailing blank or none).
bool isTicked(const Dataset *ds, const QString &field);
