/*
 * Builds the dialog shell shared by the record editors and runs its record commands, saving and
 * closing. The constructor builds the menus, toolbar, an empty body, OK/Cancel and the status bar.
 * It then ties the main dataset's signals to updateCommands, which enables New, Edit, Save and
 * Delete from that dataset's state. Subclasses fill the body through setHeader, tabs, addFormTab,
 * addNotesTab and addPropertiesTab. Saving and discarding walk m_saveOrder inside runCommand, and
 * OK, Cancel, Escape and the close box all end in done(), with closeEvent asking first about
 * modified datasets. showEvent sizes the window, fixes the tab order, counts the window and calls
 * mainStateChanged, all on the first show only.
 */
#include "ui/editors/TFrmEditorBase.h"

#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/FieldLooks.h"
#include "data/RecordRules.h"
#include "ui/widgets/WindowTable.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/KeyStatePanes.h"
#include "data/Attachments.h"
#include "ui/editors/AttachmentsPanel.h"
#include "ui/editors/EditorHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// m_saveOrder starts as just the main dataset; a subclass with detail datasets replaces it through
// setSaveOrder. A null main skips every connection, and updateCommands then leaves the record
// commands disabled.
TFrmEditorBase::TFrmEditorBase(TDMod &dm, Dataset *main, const QString &kind, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_main(main), m_kind(kind), m_saveOrder{main}
{
    setModal(true);
    buildShell();
    if (m_main) {
        // Every signal that can change whether the dataset is open, editing or empty re-runs
        // updateCommands, so the buttons follow the dataset without polling.
        for (auto signal : {&Dataset::stateChanged, &Dataset::rowsReset})
            connect(m_main, signal, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::currentChanged, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::rowInserted, this, &TFrmEditorBase::updateCommands);
        connect(m_main, &Dataset::rowRemoved, this, &TFrmEditorBase::updateCommands);
        // stateChanged also drives onMainState, which filters out emissions that leave the state
        // as it was.
        connect(m_main, &Dataset::stateChanged, this, &TFrmEditorBase::onMainState);
        // The record reloaded after someone else's change is gone: the window would now show
        // another record, so it closes, once the save that found out has ended.
        connect(m_main, &Dataset::currentRecordGone, this, &TFrmEditorBase::closeOnRecordGone, Qt::QueuedConnection);
        // Seeding the last state stops onMainState from taking the first emission after opening as
        // a change when the state is the same.
        m_lastState = m_main->state();
    }
    // Runs even when main is null, so the actions start in a known enabled state.
    updateCommands();
}

TFrmEditorBase::~TFrmEditorBase()
{
    // Only a window counted in showEvent reports its closing, so WindowTable's count stays
    // balanced for a window that was built but never shown.
    if (m_counted)
        WindowTable::windowClosed(m_kind);
}

// OK and Cancel are made here, before any subclass adds fields, so they come early in the focus
// chain; placeButtonsLastInTabOrder moves them to the end later.
void TFrmEditorBase::buildShell()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_menuBar = new QMenuBar(this);
    outer->setMenuBar(m_menuBar);
    m_toolBar = new QToolBar(this);
    outer->addWidget(m_toolBar);

    m_actNew = new QAction(Icons::icon(Icons::New), QStringLiteral("&Insert New Record"), this);
    m_actEdit = new QAction(Icons::icon(Icons::Edit), QStringLiteral("&Edit Record"), this);
    m_actSave = new QAction(Icons::icon(Icons::Save), QStringLiteral("Save Record"), this);
    m_actDelete = new QAction(Icons::icon(Icons::Delete), QStringLiteral("&Delete Record"), this);
    m_actPrint = new QAction(Icons::icon(Icons::Print), QStringLiteral("Print"), this);
    m_actPreview = new QAction(Icons::icon(Icons::Preview), QStringLiteral("Preview"), this);
    m_actClose = new QAction(Icons::icon(Icons::Close), QStringLiteral("Close"), this);
    m_actNew->setToolTip(QStringLiteral("New"));
    m_actEdit->setToolTip(QStringLiteral("Edit"));
    m_actSave->setToolTip(QStringLiteral("Save"));
    m_actDelete->setToolTip(QStringLiteral("Delete"));
    // The lambdas dereference m_main; updateCommands keeps these actions disabled while m_main is
    // null or closed.
    connect(m_actNew, &QAction::triggered, this, [this] { runCommand([this] { m_main->insert(); }); });
    connect(m_actEdit, &QAction::triggered, this, [this] { runCommand([this] { m_main->edit(); }); });
    connect(m_actSave, &QAction::triggered, this, [this] { runCommand([this] { m_main->post(); }); });
    connect(m_actDelete, &QAction::triggered, this, [this] { runCommand([this] { m_main->remove(); }); });
    connect(m_actPrint, &QAction::triggered, this, &TFrmEditorBase::print);
    connect(m_actPreview, &QAction::triggered, this, &TFrmEditorBase::preview);
    // Close goes through QWidget::close, so it gets the same save prompt in closeEvent as the
    // close box.
    connect(m_actClose, &QAction::triggered, this, &QWidget::close);
    for (QAction *a : {m_actNew, m_actEdit, m_actSave, m_actDelete})
        m_toolBar->addAction(a);

    m_fileMenu = m_menuBar->addMenu(QStringLiteral("&File"));
    m_fileMenu->addActions({m_actNew, m_actEdit});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_actSave, m_actDelete});
    m_fileMenu->addSeparator();
    m_fileMenu->addActions({m_actPrint, m_actPreview});
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actClose);

    // Each item calls a slot by name on the focused text control, so one menu serves every control
    // that has those slots.
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    const struct
    {
        const char *caption;
        QKeySequence keys;
        const char *slot;
        Icons::Id picture;
    } editItems[] = {
        {"&Undo", QKeySequence(QStringLiteral("Ctrl+Z")), "undo", Icons::Undo},
        {"Cu&t", QKeySequence(QStringLiteral("Ctrl+X")), "cut", Icons::Cut},
        {"&Copy", QKeySequence(QStringLiteral("Ctrl+C")), "copy", Icons::Copy},
        {"&Paste", QKeySequence(QStringLiteral("Ctrl+V")), "paste", Icons::Paste},
        {"Select &All", QKeySequence(QStringLiteral("Ctrl+A")), "selectAll", Icons::SelectAll},
    };
    for (const auto &item : editItems) {
        QAction *a = edit->addAction(Icons::icon(item.picture), QString::fromLatin1(item.caption));
        a->setShortcut(item.keys);
        a->setShortcutContext(Qt::WidgetShortcut); // the text controls keep their own keys
        const QByteArray slot(item.slot);
        // The slot name is copied into a QByteArray captured by value, because the table goes out
        // of scope when buildShell returns. When the focused control lacks the slot, invokeMethod
        // returns false and nothing happens.
        connect(a, &QAction::triggered, this, [this, slot] {
            if (QWidget *w = focusedText())
                QMetaObject::invokeMethod(w, slot.constData());
        });
        // Only Undo is followed by a separator, which splits it from the clipboard commands.
        if (item.slot == QByteArrayLiteral("undo"))
            edit->addSeparator();
    }
    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    help->addAction(Icons::icon(Icons::Help), QStringLiteral("&CRV Help"), this, [] { WindowTable::showHelp(); });

    auto *content = new QWidget(this);
    m_body = new QVBoxLayout(content);
    // Stretch 1 gives the body all the extra height, so the toolbar, buttons and status bar keep
    // their size.
    outer->addWidget(content, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // OK is the default button, so Enter in a field saves and closes; Cancel is never
    // auto-default, so focusing it does not take Enter over.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TFrmEditorBase::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &TFrmEditorBase::cancelAndClose);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    outer->addLayout(bottom);

    m_status = new QStatusBar(this);
    m_stateLabel = new DatasetStateLabel(m_status);
    m_stateLabel->setDataset(m_main);
    m_status->addWidget(m_stateLabel, 1);
    m_keys = new KeyStatePanes(m_status);
    m_status->addPermanentWidget(m_keys);
    outer->addWidget(m_status);
}

// A widget counts as a text control when it lies inside this dialog and has a selectAll() slot.
// Focus in another window, or on a button, yields null and the Edit menu does nothing.
QWidget *TFrmEditorBase::focusedText() const
{
    QWidget *w = QApplication::focusWidget();
    if (w && isAncestorOf(w) && w->metaObject()->indexOfSlot("selectAll()") >= 0)
        return w;
    return nullptr;
}

// The tab widget is created on first use and added after whatever the body already holds.
// setHeader inserts at index 0, so the header stays above the tabs in either order of calls.
QTabWidget *TFrmEditorBase::tabs()
{
    if (!m_tabs) {
        m_tabs = new QTabWidget(this);
        m_body->addWidget(m_tabs, 1);
    }
    return m_tabs;
}

// The lambda captures this and looks each name up in m_dm when it is called, so a resolver must
// not outlive the editor.
FormTable::Resolver TFrmEditorBase::resolver() const
{
    return [this](const QString &name) { return m_dm.dataset(name); };
}

// An empty column leaves out its row; TFrmLoc passes an empty key and gets only the name row. Both
// rows are bound to the main dataset.
void TFrmEditorBase::setHeader(const QString &keyCaption, const QString &keyColumn, const QString &nameCaption,
                               const QString &nameColumn)
{
    auto *top = new QWidget(this);
    auto *grid = new QGridLayout(top);
    QVector<FormField> rows;
    if (!keyColumn.isEmpty())
        rows.append({keyCaption, keyColumn, ControlKind::ReadOnly});
    if (!nameColumn.isEmpty())
        rows.append({nameCaption, nameColumn, ControlKind::Text});
    FormTable::build(grid, m_main, rows, resolver());
    m_header = grid;
    m_body->insertWidget(0, top);
}

// A null ds binds the page to the main dataset. The page is wrapped in a scroll area, and the Form
// it fills is returned so the caller can reach its controls by column.
Form TFrmEditorBase::addFormTab(const QString &title, const QVector<FormField> &rows, Dataset *ds)
{
    Form form;
    tabs()->addTab(scrolling(FormTable::page(ds ? ds : m_main, rows, form, resolver())), title);
    return form;
}

// The memo is named after its column and bound to the main dataset.
DBMemo *TFrmEditorBase::addNotesTab(const QString &column, const QString &title)
{
    auto *memo = new DBMemo;
    memo->setObjectName(column);
    memo->bind(m_main, column);
    tabs()->addTab(memo, title);
    return memo;
}

void TFrmEditorBase::addPropertiesTab()
{
    // Every kind of record that keeps files shows them on the tab before its properties.
    const AttachmentKind *kind = m_main ? AttachmentKinds::forDataset(m_main->name()) : nullptr;
    // The Attachments tab appears only when the main dataset's name maps to an attachment kind and
    // the data module keeps attachments.
    if (kind && Attachments::keptIn(m_dm))
        tabs()->addTab(new AttachmentsPanel(m_dm, m_main, *kind), QStringLiteral("Attachments"));
    addFormTab(QStringLiteral("Properties"), {
                                                 {QStringLiteral("Created by:"), QStringLiteral("CREATED_BY"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Created on:"), QStringLiteral("CREATED_ON"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Updated by:"), QStringLiteral("UPDATED_BY"), ControlKind::ReadOnly},
                                                 {QStringLiteral("Updated on:"), QStringLiteral("UPDATED_ON"), ControlKind::ReadOnly},
                                             });
}

// The organisation dataset is always opened. Workspace names the data module does not resolve are
// skipped, and the main dataset is never reopened, so its current record and state are kept.
void TFrmEditorBase::openWorkspaceDatasets(Workspace::Code workspace)
{
    runCommand([&] {
        m_dm.pFIBDataSetOrg->open();
        for (const QString &name : TDMod::workspaceDatasets(workspace)) {
            Dataset *ds = m_dm.dataset(name);
            if (ds && ds != m_main)
                ds->open();
        }
    });
}

// The kind names both the dataset and the editor window to open.
QToolButton *TFrmEditorBase::createButton(const QString &kind, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(QStringLiteral("+"));
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, kind] {
        // Without an editor for the kind a started record would be left pending.
        if (!WindowTable::hasEditor(kind))
            return;
        // Insert is started before the editor opens, so that editor finds its dataset already
        // inserting and applies its presets when shown.
        runCommand([&] {
            Dataset *ds = m_dm.dataset(kind);
            ds->open();
            ds->insert();
            WindowTable::openKind(kind, m_dm, this);
        });
        // Runs after runCommand returns, so the drop-downs can offer the record the nested editor
        // saved.
        refreshDropDowns();
    });
    return b;
}

// After a nested editor or list editor: the drop-downs offer what it saved, also to the keys of
// a closed box.
void TFrmEditorBase::refreshDropDowns()
{
    // A closed lookup list is opened first so refreshItems has rows to offer; a box without a
    // lookup dataset is just refreshed.
    for (DBComboBox *box : findChildren<DBComboBox *>()) {
        Dataset *list = box->lookupDataset();
        if (list && !list->isOpen())
            runCommand([list] { list->open(); });
        box->refreshItems();
    }
}

// Unlike createButton no insert is started; the list editor opens on its list as it is, and the
// drop-downs are refreshed afterwards.
QToolButton *TFrmEditorBase::maintainButton(const QString &windowClass, const QString &hint)
{
    auto *b = new QToolButton(this);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    connect(b, &QToolButton::clicked, this, [this, windowClass] {
        runCommand([&] { WindowTable::open(windowClass, m_dm, this); });
        refreshDropDowns();
    });
    return b;
}

void TFrmEditorBase::addFutureCheck(DBDateEdit *date, bool accidentWording)
{
    // The check runs after a date is chosen, against Clock::now(). For a future date, any answer
    // other than Yes puts today's date back.
    connect(date, &DBDateEdit::dateChosen, this, [date, accidentWording](const QDate &d) {
        if (!RecordRules::isFuture(d, Clock::now()))
            return;
        const QString &q = accidentWording ? RecordRules::kFutureQuestionAccident : RecordRules::kFutureQuestion;
        if (Messages::show(Messages::Kind::Information, q, Messages::Buttons::YesNo) != Messages::Answer::Yes)
            date->chooseDate(Clock::today());
    });
}

void TFrmEditorBase::addPastCheck(DBDateEdit *date)
{
    // The past-date check: a past date followed by any answer other than Yes also resets to today.
    connect(date, &DBDateEdit::dateChosen, this, [date](const QDate &d) {
        if (!RecordRules::isPast(d, Clock::now()))
            return;
        if (Messages::show(Messages::Kind::Information, RecordRules::kPastQuestion, Messages::Buttons::YesNo) !=
            Messages::Answer::Yes)
            date->chooseDate(Clock::today());
    });
}

// With the default empty reportName, Print and Preview reach runReport and return at once.
void TFrmEditorBase::print() { runReport(reportName(), QStringLiteral("Printer")); }
void TFrmEditorBase::preview() { runReport(reportName(), QStringLiteral("Screen")); }

void TFrmEditorBase::runReport(const QString &report, const QString &device, bool announce)
{
    if (report.isEmpty())
        return;
    // Listeners update their lists before the report reads the datasets, which is why the signal
    // comes first.
    if (announce)
        emit reportStarting();
    runCommand([&] { WindowTable::runReport(this, report, device); });
}

bool TFrmEditorBase::anyEditing() const
{
    // Null entries in the save order are skipped here and in saveAll, discardAll and closeEvent.
    for (Dataset *ds : m_saveOrder)
        if (ds && ds->isEditing())
            return true;
    return false;
}

bool TFrmEditorBase::saveAll()
{
    // Text still being typed is written into its dataset first; otherwise the post would miss it.
    finishPendingInput(true);
    return runCommand([this] {
        // One save: the record and its details are all written, or none of them.
        WriteTransaction::Scope save(m_dm.pFIBWriteTransaction);
        // Datasets post in save-order sequence, the main one first unless a subclass set a
        // different order.
        for (Dataset *ds : m_saveOrder)
            if (ds && ds->isEditing())
                ds->post();
        save.commit();
    });
}

void TFrmEditorBase::discardAll()
{
    // Typed text is dropped rather than written, so nothing is left pending after the cancels.
    finishPendingInput(false);
    runCommand([this] {
        for (Dataset *ds : m_saveOrder)
            if (ds && ds->isEditing())
                ds->cancel();
    });
}

bool TFrmEditorBase::saveAndClose()
{
    // When a save fails the window stays open with the edits in place, so the user can correct
    // them.
    if (!saveAll())
        return false;
    done(WindowTable::kModalOk);
    return true;
}

void TFrmEditorBase::closeOnRecordGone()
{
    // The connection is queued, so this can arrive after the window has closed; a hidden window is
    // left alone.
    if (!isVisible())
        return;
    Messages::information(QStringLiteral("This record no longer exists: another user has deleted it or changed its "
                                         "number. The window will close."));
    cancelAndClose();
}

void TFrmEditorBase::cancelAndClose()
{
    discardAll();
    // done() hides the window, and closeEvent accepts a hidden window without asking, so the
    // discard just made is not questioned again.
    done(WindowTable::kModalCancel);
}

// Escape closes the window as its close box does: pending changes are asked about, never dropped.
void TFrmEditorBase::reject() { close(); }

void TFrmEditorBase::closeEvent(QCloseEvent *event)
{
    // A window already hidden by done() closes without a prompt.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // Kept input is written first, so a grid cell typed into but not left still counts as a change
    // below.
    finishPendingInput(true);
    // Only changes are asked about; a record put into editing and left as it was goes quietly.
    const bool changed =
        std::any_of(m_saveOrder.begin(), m_saveOrder.end(), [](Dataset *ds) { return ds && ds->isModified(); });
    // For example, a record put into editing and left unmodified is cancelled with no question and
    // the window closes.
    if (anyEditing() && !changed) discardAll();
    if (changed) {
        switch (Messages::askYesNoCancel(QStringLiteral("Do you want to Save changes?"))) {
        case Messages::Answer::Yes:
            // A failed save ignores the event, keeping the window open with its edits.
            if (!saveAll()) {
                event->ignore();
                return;
            }
            break;
        case Messages::Answer::No: discardAll(); break;
        // Cancel, or any answer other than Yes or No, ignores the event and the window stays open.
        default: event->ignore(); return;
        }
    }
    event->accept();
    // The result is Cancel even after a successful save.
    done(WindowTable::kModalCancel);
}

void TFrmEditorBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Everything below runs on the first show only; later shows only pass the event on.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // FieldLooks is parented to the dialog, so it is deleted with it.
    new FieldLooks(this);
    if (const QScreen *screen = this->screen()) {
        // The window with its frame fits the screen; pages scroll inside when it is small. The
        // frame is not known before the window manager has shown it once.
        const QRect available = screen->availableGeometry();
        // The frame size is the frame geometry minus the client size, raised to at least 16 by 40
        // where the window manager has not yet reported a frame.
        const QSize frame = (frameGeometry().size() - size()).expandedTo(QSize(16, 40));
        // As tall as the tallest page where the screen has the room, so a page scrolls only
        // when it must.
        const QSize wanted(size().width(), qMax(size().height(), sizeHint().height()));
        // The bound is applied last, so the screen limit wins over the minimum hint. On a 1280x800
        // available area with a 16x40 frame, the window is at most 1264x760.
        resize(wanted.expandedTo(minimumSizeHint()).boundedTo(available.size() - frame));
        move(available.center() - rect().center());
    }
    placeButtonsLastInTabOrder();
    // The flag makes the window count once however many times it is shown, matching the single
    // windowClosed in the destructor.
    if (!m_counted) {
        m_counted = true;
        WindowTable::windowOpened(m_kind);
    }
    // Binding reports the dataset's current state as a change: a record the opener started
    // inserting gets the editor's presets.
    onMainState();
}

// OK and Cancel are made before the fields: they close the tab order, and the window opens
// with the first field focused rather than the OK button.
void TFrmEditorBase::placeButtonsLastInTabOrder()
{
    // The chain is walked from the dialog round to itself. Widgets without tab focus, widgets
    // outside the dialog, and OK and Cancel themselves are skipped.
    QWidget *first = nullptr, *last = nullptr;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w == m_ok || w == m_cancel || !(w->focusPolicy() & Qt::TabFocus) || !isAncestorOf(w))
            continue;
        const bool tabs = qobject_cast<QTabBar *>(w) || qobject_cast<QTabWidget *>(w);
        // The first field must be visible and enabled and not a tab bar, so focus lands on
        // something the user can type into.
        if (!first && !tabs && w->isVisibleTo(this) && w->isEnabled())
            first = w;
        last = w;
    }
    // With no focusable field the tab order is left as built.
    if (!last)
        return;
    setTabOrder(last, m_ok);
    setTabOrder(m_ok, m_cancel);
    // Focus moves only when nothing has it or the default OK button took it, so a focus a subclass
    // already set is kept.
    if (first && (!focusWidget() || focusWidget() == m_ok))
        first->setFocus();
}

// Skips only an emission from the dataset that leaves its state unchanged after the first show.
// Before the first show, or when called directly as from showEvent, where sender() is null,
// mainStateChanged always runs.
void TFrmEditorBase::onMainState()
{
    if (!m_main)
        return;
    const Dataset::State s = m_main->state();
    const bool changed = s != m_lastState;
    m_lastState = s;
    if (!changed && m_shownOnce && sender() == m_main)
        return;
    mainStateChanged();
}

void TFrmEditorBase::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateCommands();
}

// For example, an open, writable dataset browsing no rows enables New and Edit but not Save or
// Delete; setReadOnly(true) turns all four off.
void TFrmEditorBase::updateCommands()
{
    const bool open = m_main && m_main->isOpen();
    const bool modifiable = open && !m_readOnly && isModifiable(m_main);
    const bool editing = modifiable && m_main->isEditing();
    m_actNew->setEnabled(modifiable);
    m_actEdit->setEnabled(modifiable && !editing);
    m_actSave->setEnabled(editing);
    // m_main is dereferenced only when modifiable is true, which requires m_main to be non-null.
    m_actDelete->setEnabled(modifiable && (m_main->rowCount() > 0));
}
