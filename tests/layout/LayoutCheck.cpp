/*
 * Walks a visible widget tree and records, as lines of text, each place where something does not
 * fit: a widget outside its parent, text cut in line edits, combo boxes, labels, check boxes,
 * radio buttons and table or tree headers, grid columns too narrow for their values, scroll areas
 * that cut their page or scroll sideways, and tab bars too short for their tabs. checkWindow and
 * checkTree are the entry points; both call settle and then visit, which recurses through child
 * widgets, opens each visible tab in turn and restores the tab that was current. checkWidget picks
 * the checks by widget type, and every finding goes through fail, which drops repeats. When
 * CRV_LAYOUT_SHOTS names a folder, shot saves a PNG of the window and of each tab visited.
 */
#include "LayoutCheck.h"

#include "data/Dataset.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QWindow>

namespace layoutcheck {

namespace {

// Wraps text in double quotes and writes each newline as a literal \n, so a failure message stays
// on one line.
QString quoted(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Removes mnemonic markers and keeps an escaped "&&" as one "&". For example, "Save && &Close"
// becomes "Save \x01 &Close", then "Save \x01 Close", then "Save & Close".
QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The line edit inside a date field, spin box or combo box is the field to the user.
QWidget *asShown(QWidget *w)
{
    // Only the direct parent is tested, so the inner line edit is reported under the spin box's or
    // combo box's name and caption.
    QWidget *p = w->parentWidget();
    if (p && (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)))
        return p;
    return w;
}

// Objects whose names start with qt_ are treated as Qt's own helpers: they are not checked for
// placement or label text, and they are passed over when a widget is named.
bool isInternal(const QWidget *w) { return w->objectName().startsWith(QLatin1String("qt_")); }

// The caption standing before a field: its form row's label or a label whose buddy it is.
QString captionOf(QWidget *w)
{
    // Tries the form layouts under the parent first (findChildren searches recursively), then the
    // parent's own layout, then the direct QLabel children whose buddy is w. The first label found
    // wins, with its mnemonic removed.
    QWidget *p = w->parentWidget();
    if (!p)
        return {};
    for (QFormLayout *form : p->findChildren<QFormLayout *>()) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(w)))
            return withoutMnemonic(label->text());
    }
    if (auto *form = qobject_cast<QFormLayout *>(p->layout())) {
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(w)))
            return withoutMnemonic(label->text());
    }
    for (QLabel *label : p->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == w)
            return withoutMnemonic(label->text());
    }
    // An empty caption makes describe add nothing in parentheses.
    return {};
}

// Builds the class name, then the widget's own name or else " in " and the nearest named ancestor,
// then the caption. For example, an unnamed line edit inside a spin box named "qty" with form
// label "&Quantity" gives: QSpinBox "qty" (Quantity).
QString describe(QWidget *widget)
{
    QWidget *w = asShown(widget);
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty() && !isInternal(w)) {
        s += QLatin1Char(' ') + quoted(w->objectName());
    } else {
        // The climb stops below the top-level window, so a window's own name is never used here.
        for (QWidget *a = w->parentWidget(); a && !a->isWindow(); a = a->parentWidget()) {
            if (!a->objectName().isEmpty() && !isInternal(a)) {
                s += QStringLiteral(" in ") + quoted(a->objectName());
                break;
            }
        }
    }
    const QString caption = captionOf(w);
    if (!caption.isEmpty())
        s += QStringLiteral(" (") + caption + QLatin1Char(')');
    return s;
}

// True when the parent is a scroll area's viewport, that is, when w is the scrolled page. That
// page's geometry moves with scrolling and may exceed the viewport, so checkPlacement skips it.
bool insideScrolledContents(QWidget *w)
{
    QWidget *p = w->parentWidget();
    if (!p)
        return false;
    auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
    return area && area->viewport() == p;
}

// These are the field kinds whose grid cells checkHeaders measures against the column width even
// when the column has no fixed list of values.
bool isTemporalOrNumber(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp:
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::BigInt:
    case FieldKind::Float: return true;
    default: return false;
    }
}

} // namespace

// Each round delivers the posted LayoutRequest events and then all other pending events. A layout
// pass can post further requests to parents or children, so three rounds let nested layouts finish
// before any geometry is read.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Added in checkWindow only when frameGeometry equals geometry, meaning no frame has been reported
// yet.
QSize frameAllowance()
{
    // A title bar and borders as a desktop draws them at 100 %.
    return QSize(16, 39);
}

// Does nothing unless the environment variable names a folder, and creates the folder if needed.
// Each run of characters outside letters, digits, dot, underscore and hyphen becomes one
// underscore, so Orders / tab "Lines" is saved as Orders_tab_Lines_.png.
void Checker::shot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("CRV_LAYOUT_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("_"));
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

// The key pairs the widget's address in hex with the message. The tab bar is checked on every tab
// switch and again by visit, and a widget may be seen under several tabs, so this keeps each
// widget and message pair to one entry. With a null widget the line is just the location and the
// message.
void Checker::fail(const QString &where, QWidget *w, const QString &what)
{
    const QString key = QString::number(quintptr(w), 16) + QLatin1Char('|') + what;
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    m_failures << where + QStringLiteral(": ") + (w ? describe(w) + QStringLiteral(": ") : QString()) + what;
}

// Sets m_window so checkWidget skips the window's own placement and tab screenshots capture the
// whole window. The framed size is then compared with the screen's free area: a 1280 x 1000 window
// without a reported frame counts as 1296 x 1039, which fits an available 1920 x 1040.
void Checker::checkWindow(QWidget *window)
{
    m_window = window;
    settle();
    const QScreen *screen = window->screen();
    const QRect available = screen->availableGeometry();
    QSize size = window->frameGeometry().size();
    if (window->frameGeometry() == window->geometry())
        size += frameAllowance();
    if (size.width() > available.width() || size.height() > available.height()) {
        fail(m_name, nullptr,
             QStringLiteral("the window is %1 x %2 with its frame, larger than the screen's available %3 x %4")
                 .arg(size.width())
                 .arg(size.height())
                 .arg(available.width())
                 .arg(available.height()));
    }
    shot(window, m_name);
    visit(window, m_name);
}

void Checker::checkTree(QWidget *root, const QString &where)
{
    // Keeps a window set by an earlier checkWindow and otherwise uses the root's window. An empty
    // location falls back to m_name.
    if (!m_window)
        m_window = root->window();
    settle();
    visit(root, where.isEmpty() ? m_name : where);
}

void Checker::visit(QWidget *w, const QString &where)
{
    // A hidden widget's children are skipped along with it.
    if (!w->isVisible())
        return;
    // For a tab widget, only its placement is checked, not checkWidget. Each visible tab is made
    // current so that its page is visible when it is visited, and the return below keeps the
    // generic child loop from also walking the tab bar and the page stack.
    if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        checkPlacement(tabs, where);
        const int before = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            settle();
            const QString tabWhere = where + QStringLiteral(" / tab ") + quoted(withoutMnemonic(tabs->tabText(i)));
            // The bar is checked again after each switch, because the current tab can change what
            // the bar needs. fail drops the repeats.
            checkTabBar(tabs->tabBar(), where);
            if (m_window)
                shot(m_window, tabWhere);
            visit(tabs->widget(i), tabWhere);
        }
        // The tab that was current before is restored and the layout settled again, so later
        // checks and shots see the window as it was.
        tabs->setCurrentIndex(before);
        settle();
        return;
    }
    checkWidget(w, where);
    const QObjectList children = w->children();
    for (QObject *o : children) {
        auto *c = qobject_cast<QWidget *>(o);
        // Child windows such as dialogs parented here are not part of this tree and are left out.
        if (c && !c->isWindow())
            visit(c, where);
    }
}

void Checker::checkWidget(QWidget *w, const QString &where)
{
    // The window under check is exempt from placement, since its geometry is measured on screen in
    // checkWindow.
    if (w != m_window && !w->isWindow())
        checkPlacement(w, where);
    // At most one of these text checks runs. The checks for item views, scroll areas and tab bars
    // below are independent of them.
    if (qobject_cast<QLineEdit *>(w))
        checkLineEdit(w, where);
    else if (qobject_cast<QComboBox *>(w))
        checkComboBox(w, where);
    else if (qobject_cast<QLabel *>(w))
        checkLabel(w, where);
    else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        checkTick(w, where);
    if (qobject_cast<QAbstractItemView *>(w))
        checkHeaders(w, where);
    if (qobject_cast<QScrollArea *>(w)) checkScrollArea(w, where);
    if (qobject_cast<QTabBar *>(w))
        checkTabBar(w, where);
}

// Allows one pixel of overhang on every side. Inside a 200 x 100 parent, a child at -1,0 of size
// 202 x 100 ends at x 200 and passes, while one at 0,0 of size 203 x 100 ends at x 202 and fails.
void Checker::checkPlacement(QWidget *w, const QString &where)
{
    QWidget *p = w->parentWidget();
    if (!p || w->isWindow() || isInternal(w) || insideScrolledContents(w))
        return;
    const QRect g = w->geometry();
    const QRect room = p->rect().adjusted(-1, -1, 1, 1);
    if (!room.contains(g)) {
        fail(where, w,
             QStringLiteral("lies outside its parent %1: at %2,%3 size %4 x %5 in %6 x %7")
                 .arg(describe(p))
                 .arg(g.x())
                 .arg(g.y())
                 .arg(g.width())
                 .arg(g.height())
                 .arg(p->width())
                 .arg(p->height()));
    }
}

void Checker::checkLineEdit(QWidget *w, const QString &where)
{
    // The caller must pass a QLineEdit; checkWidget guarantees this.
    auto *le = static_cast<QLineEdit *>(w);
    const QString text = le->displayText();
    if (text.isEmpty())
        return;
    // The rectangle the line edit draws its text in, as it computes it when painting.
    QStyleOptionFrame opt;
    opt.initFrom(le);
    opt.rect = le->contentsRect();
    opt.lineWidth = le->hasFrame() ? le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, le) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (le->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    QRect r = le->style()->subElementRect(QStyle::SE_LineEditContents, &opt, le);
    r = r.marginsRemoved(le->textMargins());
    // The 2 px on each side is taken off the contents rectangle, and need adds 1 px for the
    // cursor. With a 100 px contents rectangle, room is 96, so text 96 px wide needs 97 and fails.
    const int horizontalMargin = 2;
    const int room = r.width() - 2 * horizontalMargin;
    const QFontMetrics fm = le->fontMetrics();
    const int need = fm.horizontalAdvance(text) + 1; // the cursor
    if (need > room) {
        // A field kept narrower than its column on purpose scrolls its text; read-only boxes
        // have nothing to scroll to.
        const bool sized = le->minimumWidth() > 0 || le->maximumWidth() < QWIDGETSIZE_MAX;
        // A cut is accepted when scrollsText is set, or when an editable, enabled field has a set
        // width bound, a maxLength below QLineEdit's default of 32767 whose estimated width
        // exceeds the room, and is not squeezed below its minimum. For example, maxLength 40 with
        // an average character of 7 px gives 280 px, which exceeds 96, so the cut counts as
        // deliberate.
        const bool deliberate = le->property("scrollsText").toBool() ||
                                (!le->isReadOnly() && le->isEnabled() && sized && le->maxLength() < 32767 &&
                                 room < le->maxLength() * fm.averageCharWidth() && le->width() >= le->minimumWidth());
        if (!deliberate)
            fail(where, w, QStringLiteral("shows %1 of the %2 px of %3").arg(qMax(0, room)).arg(need).arg(quoted(text)));
    }
    // Two pixels of clipping are tolerated before the field is called too low.
    if (r.height() < fm.height() - 2)
        fail(where, w, QStringLiteral("is %1 px high for text %2 px high: %3").arg(r.height()).arg(fm.height()).arg(quoted(text)));
}

void Checker::checkComboBox(QWidget *w, const QString &where)
{
    auto *cb = static_cast<QComboBox *>(w);
    // An editable combo box shows a child line edit, which visit reaches and checkLineEdit
    // measures.
    if (cb->isEditable())
        return; // its line edit is checked on its own
    const QString text = cb->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = false;
    opt.frame = cb->hasFrame();
    opt.currentText = text;
    opt.currentIcon = cb->itemIcon(cb->currentIndex());
    opt.iconSize = cb->iconSize();
    opt.subControls = QStyle::SC_All;
    const QRect edit = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    // Room is the edit field less 2 px, less the icon width plus 4 px when the current item has an
    // icon.
    int room = edit.width() - 2;
    if (!opt.currentIcon.isNull())
        room -= opt.iconSize.width() + 4;
    const int need = cb->fontMetrics().horizontalAdvance(text);
    if (need > room)
        fail(where, w, QStringLiteral("shows %1 of the %2 px of %3").arg(qMax(0, room)).arg(need).arg(quoted(text)));
}

void Checker::checkLabel(QWidget *w, const QString &where)
{
    auto *label = static_cast<QLabel *>(w);
    if (label->text().isEmpty() || isInternal(label))
        return;
    const QString text = withoutMnemonic(label->text());
    // A wrapping label is judged only by the height it needs at its current width, allowing 1 px.
    if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height() + 1)
            fail(where, w,
                 QStringLiteral("wraps %1 into %2 px of height, has %3").arg(quoted(text)).arg(need).arg(label->height()));
        return;
    }
    // The width is checked first, and the height only when the width fits, so one label gets at
    // most one message of this kind.
    const QSize need = label->sizeHint();
    if (need.width() > label->width())
        fail(where, w, QStringLiteral("shows %1 of the %2 px of %3").arg(label->width()).arg(need.width()).arg(quoted(text)));
    else if (need.height() > label->height() + 1)
        fail(where, w,
             QStringLiteral("is %1 px high for %2, which needs %3").arg(label->height()).arg(quoted(text)).arg(need.height()));
}

void Checker::checkTick(QWidget *w, const QString &where)
{
    // The caller must pass a QCheckBox or QRadioButton. Its size hint covers the indicator and the
    // text, and 1 px of shortfall is allowed.
    auto *b = static_cast<QAbstractButton *>(w);
    if (b->text().isEmpty()) return;
    const int need = b->sizeHint().width();
    if (need > b->width() + 1)
        fail(where, w,
             QStringLiteral("shows %1 of the %2 px of %3")
                 .arg(b->width())
                 .arg(need)
                 .arg(quoted(withoutMnemonic(b->text()))));
}

void Checker::checkHeaders(QWidget *w, const QString &where)
{
    QHeaderView *h = nullptr;
    if (auto *table = qobject_cast<QTableView *>(w))
        h = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(w))
        h = tree->header();
    // The header part needs a QTableView or QTreeView with a shown header and a model. Other item
    // views return here, so they skip the scroll-bar check and the grid check below.
    if (!h || h->isHidden() || !h->model())
        return;
    QAbstractItemModel *model = h->model();
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QFont font = h->font();
        const QVariant f = model->headerData(i, Qt::Horizontal, Qt::FontRole);
        if (f.canConvert<QFont>())
            font = f.value<QFont>();
        // Width needed = text advance + a margin on each side, plus the mark size and one more
        // margin for the sorted section. With 80 px text, a 4 px margin and a 12 px mark, that is
        // 80 + 8 + 12 + 4 = 104, which fails in a 100 px column.
        int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            need += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
        // Names that read upwards have the header's height.
        const bool upwards = h->property("textUpwards").toBool();
        const int room = upwards ? h->height() : h->sectionSize(i);
        if (need > room)
            fail(where, w,
                 QStringLiteral("column header %1 needs %2 px, the %3 is %4")
                     .arg(quoted(text))
                     .arg(need)
                     .arg(upwards ? QStringLiteral("header's height") : QStringLiteral("column"))
                     .arg(room));
    }

    // Columns beyond the view's edge with no scroll bar to reach them are cut without a trace.
    if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !view->horizontalScrollBar()->isVisible()) {
        // The right end is the furthest right edge of any shown section in viewport coordinates,
        // and the widths are listed so the message shows how that sum comes about.
        int right = 0;
        QStringList sizes;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) {
                right = qMax(right, h->sectionViewportPosition(i) + h->sectionSize(i));
                sizes << QString::number(h->sectionSize(i));
            }
        if (right > view->viewport()->width() + 1)
            fail(where, w,
                 QStringLiteral("cuts its columns without a scroll bar: they end at %1 px (%2), the list shows %3")
                     .arg(right)
                     .arg(sizes.join(QStringLiteral(" + ")))
                     .arg(view->viewport()->width()));
    }

    // Dates, times and numbers are no use cut, nor a value of a fixed list (a status, Yes/No):
    // every value of the list, and the rows a user sees first.
    auto *grid = qobject_cast<DatasetGrid *>(w);
    // Only a DatasetGrid with an open dataset gets the value checks. A column counts only if it
    // maps to a field (index 0 or more), is shown, and either has fixed values or holds a date,
    // time or number.
    Dataset *ds = grid ? grid->dataset() : nullptr;
    if (!ds || !ds->isOpen())
        return;
    DatasetTableModel *m = grid->datasetModel();
    const QFontMetrics fm = grid->fontMetrics();
    // Cell margin = 2 × (focus frame margin + 1); a 2 px margin gives 6 px.
    const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int c = 0; c < m->columnCount(); ++c) {
        const int field = m->fieldOfColumn(c);
        const QStringList fixed = m->fixedValues(c);
        if (field < 0 || grid->isColumnHidden(c) ||
            (fixed.isEmpty() && !isTemporalOrNumber(ds->fields().at(field).kind)))
            continue;
        const QString column = quoted(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        // Every fixed value must fit, even one no row holds yet. Only the first one too wide is
        // reported for the column.
        for (const QString &value : fixed) {
            const int need = fm.horizontalAdvance(value) + cellMargin;
            if (need > grid->columnWidth(c)) {
                fail(where, w,
                     QStringLiteral("column %1 of a fixed list shows %2 of the %3 px of its value %4")
                         .arg(column)
                         .arg(grid->columnWidth(c))
                         .arg(need)
                         .arg(quoted(value)));
                break;
            }
        }
        // Reads the first 30 rows, or up to 500 when the column has a fixed list, and reports only
        // the first cut cell, numbering rows from 1.
        for (int r = 0; r < qMin(m->rowCount(), fixed.isEmpty() ? 30 : 500); ++r) {
            const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString();
            const int need = fm.horizontalAdvance(text) + cellMargin;
            if (need > grid->columnWidth(c)) {
                fail(where, w,
                     QStringLiteral("column %1 shows %2 of the %3 px of %4 (row %5)")
                         .arg(column)
                         .arg(grid->columnWidth(c))
                         .arg(need)
                         .arg(quoted(text))
                         .arg(r + 1));
                break;
            }
        }
    }
}

// Reports each shown column whose right edge passes the viewport by more than 1 px, whether or not
// a scroll bar is shown. visit does not call this; checkCellsWhole does.
void Checker::checkColumnsInView(QWidget *w, const QString &where)
{
    auto *view = qobject_cast<QTableView *>(w);
    if (!view || !view->isVisible() || !view->model()) return;
    QAbstractItemModel *m = view->model();
    QHeaderView *h = view->horizontalHeader();
    const int viewport = view->viewport()->width();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c))
            continue;
        const int right = h->sectionViewportPosition(c) + h->sectionSize(c);
        if (right > viewport + 1)
            fail(where, w,
                 QStringLiteral("column %1 is out of view: it ends at %2 px, the grid shows %3")
                     .arg(quoted(m->headerData(c, Qt::Horizontal).toString()))
                     .arg(right)
                     .arg(viewport));
    }
}

void Checker::checkScrollArea(QWidget *w, const QString &where)
{
    auto *area = qobject_cast<QScrollArea *>(w);
    if (!area || !area->widget() || isInternal(area)) return;
    QWidget *content = area->widget();
    const QScrollBar *across = area->horizontalScrollBar();
    const QScrollBar *down = area->verticalScrollBar();
    // An editor's or a wizard's page scrolls down when it must, never sideways.
    if (!qobject_cast<QMainWindow *>(area->window()) && across->isVisible() && across->maximum() > 0)
        fail(where, w,
             QStringLiteral("scrolls sideways: its page needs %1 px, it shows %2")
                 .arg(content->width())
                 .arg(area->viewport()->width()));
    // What lies beyond the viewport must be reachable by a scroll bar the user sees.
    const QSize view = area->viewport()->size();
    // What can be reached is the viewport plus the scroll range of each visible bar. With a 400 x
    // 300 viewport, a visible vertical bar with maximum 500 reaches 800, so an 800 px page passes;
    // with the bar hidden, it reaches only 300 and fails.
    const int reachW = view.width() + (across->isVisible() ? across->maximum() : 0);
    const int reachH = view.height() + (down->isVisible() ? down->maximum() : 0);
    if (content->width() > reachW + 1 || content->height() > reachH + 1)
        fail(where, w,
             QStringLiteral("cuts its page without a scroll bar: the page is %1 x %2, the area shows %3 x %4")
                 .arg(content->width())
                 .arg(content->height())
                 .arg(reachW)
                 .arg(reachH));
}

// Settles first, then checks column edges and every non-empty cell in the first 30 rows of each
// shown column. Unlike the grid check, each cut cell gets its own report. visit does not call
// this.
void Checker::checkCellsWhole(QWidget *w, const QString &where)
{
    auto *view = qobject_cast<QTableView *>(w);
    if (!view || !view->isVisible() || !view->model()) return;
    settle();
    checkColumnsInView(w, where);
    QAbstractItemModel *m = view->model();
    const QFontMetrics fm = view->fontMetrics();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int r = 0; r < qMin(m->rowCount(), 30); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int width = view->columnWidth(c) - margin;
            const int height = view->rowHeight(r);
            // A wrapping view measures the text in a very tall box of the cell's width, at least 1
            // px, so only height can overflow unless a single word is too wide. Otherwise the text
            // is measured as one line.
            const QRect need = view->wordWrap()
                                   ? fm.boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap, text)
                                   : QRect(0, 0, fm.horizontalAdvance(text), fm.height());
            if (need.width() > width || need.height() > height + 1) {
                fail(where, w,
                     QStringLiteral("row %1 of column %2 needs %3 x %4 px, the cell is %5 x %6: %7")
                         .arg(r + 1)
                         .arg(quoted(m->headerData(c, Qt::Horizontal).toString()))
                         .arg(need.width())
                         .arg(need.height())
                         .arg(width)
                         .arg(height)
                         .arg(quoted(text.left(60))));
            }
        }
    }
}

void Checker::checkTabBar(QWidget *w, const QString &where)
{
    // The caller must pass a QTabBar. North and South shapes lay the tabs out across and are
    // measured by width; the others are measured by height. The shortfall allowed is 1 px.
    auto *bar = static_cast<QTabBar *>(w);
    if (!bar->isVisible() || bar->count() == 0)
        return;
    const bool horizontal = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                            bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    const int need = horizontal ? bar->sizeHint().width() : bar->sizeHint().height();
    const int has = horizontal ? bar->width() : bar->height();
    if (need > has + 1) {
        QStringList tabs;
        for (int i = 0; i < bar->count(); ++i)
            tabs << quoted(withoutMnemonic(bar->tabText(i)));
        fail(where, w, QStringLiteral("the tabs need %1 px, the tab bar has %2: %3").arg(need).arg(has).arg(tabs.join(QStringLiteral(", "))));
    }
}

} // namespace layoutcheck
