#pragma once

#include "ui/controls/FormTable.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QComboBox;
class QWidget;
class DBComboBox;
class DBSpinBox;

// Pieces both pages of the accident report editor lay out the same way.
namespace arlayout {

// The regulator's guidance notes on the form behind the two links.
inline const QString kGuidanceAddress = QStringLiteral("https://www.hse.gov.uk/riddor/");

// The controls and captions of several form tables of one page, by column.
class PageControls
{
public:
    void take(const Form &form);
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }
    template <typename T> T *control(const QString &column) const { return qobject_cast<T *>(control(column)); }
    QWidget *caption(const QString &column) const { return m_captions.value(column.toUpper()); }

private:
    QHash<QString, QPointer<QWidget>> m_controls;
    QHash<QString, QPointer<QWidget>> m_captions;
};

// A list of long answers stays narrow in the form; its drop-down shows them whole.
void fitLongList(QComboBox *box, int chars = 28);
// Typing in an editable box stops at the column's size.
void limitTyping(DBComboBox *box);
// A number box over a text column: empty shows blank instead of a 0 nobody entered.
void blankWhenEmpty(DBSpinBox *box, int maximum);
// "Browse F2508 Guidance Notes at the HSE" with its note.
QWidget *guidanceLink(QWidget *parent);
// Memos of the form: a few lines high, growing with the window.
void memoLines(QWidget *memo, int lines);

} // namespace arlayout
