/*
 * Gives an editor window's fields a look that follows their state: read-only fields take the
 * window colour as their base, and captions of required fields turn bold. An event filter on each
 * widget of the window applies the look again when the widget's read-only or enabled state
 * changes, and it takes up widgets that are polished later. Read-only-ness is read from the widget
 * itself; for a DatasetGrid it depends on whether its dataset, or the one set with picksInto, may
 * be modified. A field is required when its FieldLink's field has the Required flag in the dataset
 * definition. Dynamic properties on each widget remember whether it is shaded and which palette it
 * had.
 */
#include "ui/editors/FieldLooks.h"

#include "data/Dataset.h"
#include "ui/controls/FieldLink.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Names of the dynamic properties: whether a field is now shaded, the palette the field had set
// before shading, and the dataset a grid picks into.
const char *const kShaded = "crvShaded";
const char *const kOwnPalette = "crvOwnPalette";
const char *const kPicksInto = "crvPicksInto";

// The line edit inside a combo or a spin box takes its look from its owner.
bool isInnerPart(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return qobject_cast<const QLineEdit *>(w) && p &&
           (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p));
}

bool isField(const QWidget *w)
{
    // An inner part is skipped so the combo or spin box is shaded as a whole, not its editor on
    // its own.
    if (isInnerPart(w))
        return false;
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const DatasetGrid *>(w);
}

const FieldLink *linkOf(const QWidget *w)
{
    // Only a direct child FieldLink counts; a null widget, such as a label with no buddy, gives no
    // link.
    return w ? w->findChild<FieldLink *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool isRequired(const FieldLink *link)
{
    const Dataset *ds = link ? link->dataset() : nullptr;
    if (!ds)
        return false;
    // Field names are matched ignoring case; a name with no match counts as not required.
    for (const FieldDef &f : ds->definition().fields)
        if (f.name.compare(link->fieldName(), Qt::CaseInsensitive) == 0)
            return f.flags & Required;
    return false;
}

// A memo alone in a titled group has the title as its caption.
const FieldLink *titledField(const QGroupBox *box)
{
    // A group that is itself linked, or has no title, has no titled field.
    if (linkOf(box) || box->title().isEmpty())
        return nullptr;
    const FieldLink *only = nullptr;
    // There must be exactly one FieldLink anywhere inside the group; finding a second one gives
    // none.
    for (const FieldLink *link : box->findChildren<FieldLink *>()) {
        if (only)
            return nullptr;
        only = link;
    }
    if (!only)
        return nullptr;
    const QWidget *field = qobject_cast<const QWidget *>(only->parent());
    // A label that already names the field is its caption, so the group title is not.
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->buddy() == field)
            return nullptr;
    return only;
}

void makeBold(QWidget *caption)
{
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    // The wider caption needs its column widened, also in a window already laid out.
    if (QWidget *parent = caption->parentWidget(); parent && parent->layout()) {
        parent->layout()->invalidate();
        parent->layout()->activate();
    }
}

} // namespace

FieldLooks::FieldLooks(QWidget *window) : QObject(window), m_window(window)
{
    // The window is the parent, so the filter lives as long as the window does.
    watch(window);
}

bool FieldLooks::isReadOnly(const QWidget *field)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(field))
        return e->isReadOnly();
    if (const auto *e = qobject_cast<const QPlainTextEdit *>(field))
        return e->isReadOnly();
    if (const auto *e = qobject_cast<const QTextEdit *>(field))
        return e->isReadOnly();
    if (const auto *e = qobject_cast<const QAbstractSpinBox *>(field))
        return e->isReadOnly();
    // A combo counts as read-only when it is disabled, or when it is editable and its line edit is
    // read-only; an enabled combo that is not editable does not.
    if (const auto *e = qobject_cast<const QComboBox *>(field))
        return !e->isEnabled() || (e->lineEdit() && e->lineEdit()->isReadOnly());
    if (const auto *g = qobject_cast<const DatasetGrid *>(field)) {
        // A grid set with picksInto follows whether the chosen dataset may be modified, ahead of
        // the grid's own dataset.
        const QVariant into = g->property(kPicksInto);
        if (into.isValid()) return !isModifiable(qobject_cast<const Dataset *>(into.value<QObject *>()));
        return !isModifiable(g->dataset());
    }
    return false;
}

void FieldLooks::picksInto(QWidget *grid, const QObject *chosen)
{
    // The const_cast is needed because the property stores a plain QObject pointer.
    grid->setProperty(kPicksInto, QVariant::fromValue(const_cast<QObject *>(chosen)));
}

void FieldLooks::showReadOnly(QWidget *field, bool readOnly)
{
    const bool shaded = field->property(kShaded).toBool();
    // A repeated call in the same state returns early. This also keeps the saved palette from
    // being overwritten with the shaded one.
    if (readOnly == shaded)
        return;
    if (readOnly) {
        // A palette the code gave the field itself comes back with the field's own look.
        field->setProperty(kOwnPalette,
                           field->testAttribute(Qt::WA_SetPalette) ? QVariant::fromValue(field->palette()) : QVariant());
        QPalette p = field->palette();
        const QColor window = p.color(QPalette::Window);
        // Base takes the window colour, and AlternateBase is made slightly darker so a grid's
        // alternate rows still stand out.
        p.setColor(QPalette::Base, window);
        p.setColor(QPalette::AlternateBase, window.darker(106));
        field->setPalette(p);
    } else {
        const QVariant own = field->property(kOwnPalette);
        // Puts back the palette the field had set before shading, or otherwise a default QPalette.
        field->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
    }
    field->setProperty(kShaded, readOnly);
}

bool FieldLooks::marksRequired(const QWidget *caption)
{
    if (const auto *label = qobject_cast<const QLabel *>(caption))
        return isRequired(linkOf(label->buddy()));
    if (const auto *box = qobject_cast<const QGroupBox *>(caption))
        return isRequired(titledField(box));
    return false;
}

// Widgets belonging to another top-level window, such as a child dialog, are left alone.
bool FieldLooks::isOwn(const QWidget *w) const { return w->window() == m_window; }

void FieldLooks::watch(QWidget *root)
{
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        if (!isOwn(w))
            continue;
        // Removing the filter first keeps one filter per widget when watch reaches the same widget
        // again.
        w->removeEventFilter(this);
        w->installEventFilter(this);
        apply(w);
    }
}

void FieldLooks::apply(QWidget *w)
{
    // A field gets the shading. Any other widget is tried as a caption, and it is made bold only
    // once, when not already bold.
    if (isField(w)) {
        showReadOnly(w, isReadOnly(w));
    } else if (marksRequired(w) && !w->font().bold()) {
        makeBold(w);
        // Only the title: what the group holds keeps its weight.
        if (qobject_cast<QGroupBox *>(w)) {
            // A font set on a widget passes to its children, so the children of the group are
            // reset to normal weight.
            for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                QFont f = child->font();
                f.setBold(false);
                child->setFont(f);
            }
        }
    }
}

bool FieldLooks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ReadOnlyChange:
    case QEvent::EnabledChange:
        // EnabledChange is needed because a combo's read-only look comes from whether it is
        // enabled.
        if (watched->isWidgetType())
            apply(static_cast<QWidget *>(watched));
        break;
    // ChildPolished arrives once for each new child.
    case QEvent::ChildPolished:
        // Fields made after the window was first shown (a list's panels, say).
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        break;
    default: break;
    }
    // Returning false lets every event go on to the widget.
    return false;
}
