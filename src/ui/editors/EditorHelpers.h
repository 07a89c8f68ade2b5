#pragma once

#include "ui/widgets/Icons.h"

class Dataset;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// Small pieces the record editors' pages share.

// A page of fields inside a frameless area that scrolls down when the window is lower than the
// page, so every editor fits a small screen, and never sideways (PageScrollArea).
QWidget *scrolling(QWidget *page);

// A create or maintain button in the grid column after its box, next after it in tab order.
void placeBeside(QGridLayout *grid, QWidget *box, QWidget *button);

// A notice above an editor's fields (RIDDOR, qualification): a pale yellow panel with the
// icon and a word-wrapped, selectable text named textName; buttons go after it in row.
QLabel *setUpNotice(QFrame *frame, Icons::Id icon, const QString &textName, QHBoxLayout **row);

// A Yes/No column of the current record holds "Yes" (a trailing blank or none).
bool isTicked(const Dataset *ds, const QString &field);

struct FormField;
// The injured person's or patient's answer to sharing their name, address and age with safety
// representatives: Yes, No, or blank for not asked (which shares nothing, as No does).
FormField consentToShareField();
