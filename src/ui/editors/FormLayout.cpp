/*
 * Helpers the report editors call while laying out forms: an index of controls and captions by
 * column, a row of captioned fields, fixed-width boxes, drop-down lists sized to their items,
 * minimum memo heights and a guidance link label. Two helpers attach to a control's FieldLink
 * reloaded signal so that a setting is applied again whenever the link reloads. Each of them also
 * applies the setting once straight away, directly or by reloading, so it holds before the next
 * reload.
 */
#include "ui/editors/FormLayout.h"

#include "data/Dataset.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace formlayout {

void FormControls::take(const Form &form)
{
    // Every column the form built is copied, overwriting whatever was stored under the same
    // column.
    for (const QString &c : form.columns())
        insert(c, form.control(c), form.caption(c));
}

void FormControls::insert(const QString &column, QWidget *control, QWidget *caption)
{
    // Keys are upper-cased here and in the lookups, so column names match regardless of case.
    m_controls.insert(column.toUpper(), control);
    // A null caption leaves any caption stored earlier for the column in place.
    if (caption) m_captions.insert(column.toUpper(), caption);
}

QWidget *fieldRow(Dataset *ds, const QVector<FormField> &fields, const QVector<int> &chars,
                  const FormTable::Resolver &resolve, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(9, 6, 9, 0);
    h->setSpacing(24);
    for (int i = 0; i < fields.size(); ++i) {
        auto *grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        h->addLayout(grid);
        // Each field gets its own grid and Form, so the caption and box pairs sit side by side;
        // the Form is dropped once the box is sized.
        const Form form = FormTable::build(grid, ds, {fields.at(i)}, resolve);
        // chars may be shorter than fields, and fields beyond it keep their natural width.
        if (i < chars.size()) fixWidth(form.control(fields.at(i).column), chars.at(i));
    }
    h->addStretch(1);
    return row;
}

void blankWhenEmpty(DBSpinBox *box, int maximum)
{
    // -1 is made the minimum so it can stand for an empty column; the special value text shows a
    // single space at that value instead of the number.
    box->setRange(-1, maximum);
    box->setSpecialValueText(QStringLiteral(" "));
    auto show = [box] {
        // Signals are blocked while the blank is set, so valueChanged does not fire and write null
        // back into the column.
        if (box->link().value().isNull() && box->value() != -1) {
            const bool blocked = box->blockSignals(true);
            box->setValue(-1);
            box->blockSignals(blocked);
        }
    };
    QObject::connect(&box->link(), &FieldLink::reloaded, box, show);
    // Stepping down to the blank empties the column again; the box wrote -1 just before.
    QObject::connect(box, &QSpinBox::valueChanged, box, [box](int v) {
        // Changes made while the link is loading are skipped, so a reload never turns into an
        // edit.
        if (v == -1 && !box->link().loading()) box->link().write(QVariant());
    });
    // Applied once now, for a value that was loaded before the connection existed.
    show();
}

void limitTyping(DBComboBox *box)
{
    QObject::connect(&box->link(), &FieldLink::reloaded, box, [box] {
        const Field *f = box->link().field();
        // Only editable boxes have a line edit, and only string fields with a positive size set a
        // limit.
        if (box->lineEdit() && f && f->kind == FieldKind::String && f->size > 0) box->lineEdit()->setMaxLength(f->size);
    });
    // Reloading makes the limit take effect immediately instead of waiting for the next reload.
    box->link().reload();
}

void memoLines(QWidget *memo, int lines)
{
    const QFontMetrics fm(memo->font());
    // For example, a line spacing of 15 pixels and 4 lines give a minimum height of 72.
    memo->setMinimumHeight(fm.lineSpacing() * lines + 12);
}

void keepRowHeight(QGridLayout *grid, QWidget *w)
{
    const int i = grid->indexOf(w);
    if (i < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    // Only the row is used; the other outputs are required by getItemPosition.
    grid->getItemPosition(i, &row, &column, &rows, &columns);
    // A stretch of 0 means the row takes no share of the spare height.
    grid->setRowStretch(row, 0);
}

void fixWidth(QWidget *box, int chars)
{
    // A null box, such as a column the form did not build, is ignored.
    if (!box) return;
    // Room for the digits plus the frame and, on pickers, the arrows.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 40);
}

void fitLongList(QComboBox *box, int chars)
{
    // The closed box is sized for chars characters, while the popup view is widened separately to
    // the widest item plus 40 pixels. Items added after this call do not widen the view.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    int widest = 0;
    const QFontMetrics fm(box->font());
    for (int i = 0; i < box->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(widest + 40);
    // The whole answer when the box is too narrow for it.
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString &t) { box->setToolTip(t); });
}

QWidget *guidanceLink(const QString &form, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // The form name is HTML-escaped because the label renders rich text.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">Browse %2 Guidance Notes at the HSE</a>")
                                .arg(kGuidanceAddress, form.toHtmlEscaped()),
                            w);
    link->setObjectName(QStringLiteral("GuidanceLink"));
    // With external links open, a click hands the address to the desktop's browser.
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    v->addWidget(link);
    v->addWidget(new QLabel(QStringLiteral("(You must have an active internet connection)"), w));
    return w;
}

} // namespace formlayout
