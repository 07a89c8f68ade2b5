/*
 * Small layout helpers shared by the accident report pages. PageControls gathers the controls and
 * captions of already built form tables, keyed by column, so a page can look them up later. The
 * free functions each tune one widget: fitLongList and memoLines size widgets from font metrics.
 * limitTyping and blankWhenEmpty connect to the box's FieldLink reloaded signal, so the limit or
 * the blank display is applied again every time the link reloads its field.
 */
#include "ui/editors/ar/ARLayout.h"

#include "data/Dataset.h"
#include "ui/controls/DBChoiceControls.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace arlayout {

void PageControls::take(const Form &form)
{
    // QHash::insert replaces, so a column taken from a later form overwrites an earlier one. A
    // null caption is not inserted, which leaves any earlier caption for that column in place.
    for (const QString &c : form.columns()) {
        m_controls.insert(c, form.control(c));
        if (QWidget *caption = form.caption(c)) m_captions.insert(c, caption);
    }
}

void fitLongList(QComboBox *box, int chars)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    // Each item's text is measured with the box's own font, so the popup list, not the closed box,
    // is wide enough for the longest answer.
    int widest = 0;
    const QFontMetrics fm(box->font());
    for (int i = 0; i < box->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(box->itemText(i)));
    box->view()->setMinimumWidth(widest + 40);
    // The whole answer when the box is too narrow for it.
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString &t) { box->setToolTip(t); });
}

void limitTyping(DBComboBox *box)
{
    QObject::connect(&box->link(), &FieldLink::reloaded, box, [box] {
        const Field *f = box->link().field();
        // The column's kind and size are only checked after a reload. Non-editable boxes,
        // non-string columns and columns with size 0 are left unlimited.
        if (box->lineEdit() && f && f->kind == FieldKind::String && f->size > 0) box->lineEdit()->setMaxLength(f->size);
    });
}

void blankWhenEmpty(DBSpinBox *box, int maximum)
{
    // A spin box shows its special value text at its minimum, so -1 displays as a single blank
    // instead of a number.
    box->setRange(-1, maximum);
    box->setSpecialValueText(QStringLiteral(" "));
    auto show = [box] {
        // A null column with the box at any other value is forced back to -1 with signals blocked,
        // so this display change does not reach the valueChanged handler below and write to the
        // column.
        if (box->link().value().isNull() && box->value() != -1) {
            const bool blocked = box->blockSignals(true);
            box->setValue(-1);
            box->blockSignals(blocked);
        }
    };
    QObject::connect(&box->link(), &FieldLink::reloaded, box, show);
    // Stepping down to the blank empties the column again; the box wrote -1 just before.
    QObject::connect(box, &QSpinBox::valueChanged, box, [box](int v) {
        // Writes are skipped while the link is loading, so filling the box from the database never
        // writes a null back.
        if (v == -1 && !box->link().loading()) box->link().write(QVariant());
    });
    // Applies the blank once for the value already loaded, since no reload may come before the box
    // is shown.
    show();
}

QWidget *guidanceLink(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *link = new QLabel(
        QStringLiteral("<a href=\"%1\">Browse F2508 Guidance Notes at the HSE</a>").arg(kGuidanceAddress), w);
    link->setObjectName(QStringLiteral("GuidanceLink"));
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    v->addWidget(link);
    v->addWidget(new QLabel(QStringLiteral("(You must have an active internet connection)"), w));
    return w;
}

void memoLines(QWidget *memo, int lines)
{
    const QFontMetrics fm(memo->font());
    memo->setMinimumHeight(fm.lineSpacing() * lines + 12);
}

} // namespace arlayout
