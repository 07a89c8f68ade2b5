#pragma once

#include "ui/controls/FormTable.h"

#include <QHash>
#include <QPointer>
#include <QString>

class DBComboBox;
class QComboBox;
class DBSpinBox;
class QGridLayout;
class QWidget;

// Layout pieces the report editors share: the controls by column, boxes sized to what they hold,
// the captioned fields above the tabs, the link to the regulator's guidance notes.
namespace formlayout {

// The controls and captions of the form tables of one window, by column.
class FormControls
{
public:
    void take(const Form &form);
    void insert(const QString &column, QWidget *control, QWidget *caption = nullptr);
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }
    template <typename T> T *control(const QString &column) const { return qobject_cast<T *>(control(column)); }
    QWidget *caption(const QString &column) const { return m_captions.value(column.toUpper()); }

private:
    QHash<QString, QPointer<QWidget>> m_controls;
    QHash<QString, QPointer<QWidget>> m_captions;
};

// The regulator's guidance notes on the statutory forms.
inline const QString kGuidanceAddress = QStringLiteral("https://www.hse.gov.uk/riddor/");

// Captioned fields in one row (a record's number beside its date), each box chars characters
// wide; the boxes are named after their columns.
QWidget *fieldRow(Dataset *ds, const QVector<FormField> &fields, const QVector<int> &chars,
                  const FormTable::Resolver &resolve, QWidget *parent);
// A number box over a text column: empty shows blank instead of a 0 nobody entered.
void blankWhenEmpty(DBSpinBox *box, int maximum);
// Typing in an editable box stops at the column's size.
void limitTyping(DBComboBox *box);
// Memos a few lines high at least, growing with the window.
void memoLines(QWidget *memo, int lines);
// The grid row holding w keeps its height: a box hidden by a follow-up rule leaves no gap.
void keepRowHeight(QGridLayout *grid, QWidget *w);
// A box wide enough for chars characters and no wider.
void fixWidth(QWidget *box, int chars);
// A list of long answers stays narrow in the form; its drop-down shows them whole.
void fitLongList(QComboBox *box, int chars = 28);
// "Browse <form> Guidance Notes at the HSE" (the link is named GuidanceLink), opening the notes
// in the user's browser, with its note.
QWidget *guidanceLink(const QString &form, QWidget *parent);

} // namespace formlayout
