// The main window's workspace operations: switching, the connection state, editors, insert,
// search and sort, reports, wizards, the audit log viewer and the reminder.
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RetentionRules.h"
#include "data/TDMod.h"
#include "data/WindowId.h"
#include "fb/Error.h"
#include "modules/OmbrelExports.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/shell/ProductTitle.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/DatasetStateText.h"
#include "ui/widgets/ExportablePanel.h"
#include "ui/widgets/ListExport.h"
#include "ui/widgets/ModuleFolders.h"
#include "ui/widgets/WindowTable.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

TFramePanel *TFrmMain::panel(Workspace::Code code) const
{
    return qobject_cast<TFramePanel *>(m_panels.value(code));
}

QWidget *TFrmMain::currentPanel() const { return m_panels.value(m_current); }

bool TFrmMain::isShowingBackground() const { return m_stack->currentWidget() == m_background; }

bool TFrmMain::reminderTimerActive() const { return Timer1->isActive(); }

void TFrmMain::bindCurrentList(Dataset *ds)
{
    disconnect(m_listConn);
    m_currentList = ds;
    StatusState->setDataset(ds);
    if (ds)
        m_listConn = connect(ds, &Dataset::stateChanged, this, &TFrmMain::updateDatasetCommands);
    updateDatasetCommands();
}

void TFrmMain::updateDatasetCommands()
{
    Dataset *ds = m_currentList;
    const bool open = m_datasetCommandsAllowed && m_dm.isConnected() && ds && ds->isOpen();
    ActionInsertNew->setEnabled(open && !ds->definition().insertSql.isEmpty());
    ActionEditRecord->setEnabled(open && !ds->definition().updateSql.isEmpty() && !ds->isEditing());
    // A panel that is no list (the competence matrix) may still write itself out.
    ActionExportList->setEnabled(open || (m_dm.isConnected() && dynamic_cast<ExportablePanel *>(currentPanel())));
}

void TFrmMain::SwitchWorkspace(Workspace::Code code)
{
    if (!WorkspaceDefs::exists(code))
        return;
    // A pending row that cannot be written keeps its workspace on screen, with the edit.
    if (!m_dm.postPendingEdits() || !m_dm.closeAllDataSets()) return;
    if (QWidget *old = currentPanel())
        old->hide();
    m_current = code;

    m_datasetCommandsAllowed = true;
    RzToolButtonInsert->setEnabled(true);
    RzToolButtonEdit->setEnabled(true);
    ActionFind->setEnabled(true);
    ActionPrint->setEnabled(true);
    ActionPreview->setEnabled(true);
    ActionPreviewSafetyReps->setEnabled(code == Workspace::AccidentReports);

    runCommand([&] { m_dm.pFIBDataSetOrg->open(); });

    const WorkspaceDef *w = WorkspaceDefs::workspace(code);
    QWidget *panel = m_panels.value(code);
    if (!panel) {
        if (!w->panelClass.isEmpty()) {
            panel = WindowTable::createPanel(w->panelClass, m_dm, m_stack);
            // Without its layer (a test of the window alone) the workspace is an empty page.
            if (!panel) panel = new QWidget(m_stack);
        } else if (code == Workspace::Home) {
            m_home = new TFrameHome(m_stack);
            connect(m_home, &TFrameHome::switchRequested, this, &TFrmMain::SwitchWorkspace);
            connect(m_home, &TFrameHome::wizardRequested, this, &TFrmMain::RunWizard);
            panel = m_home;
        } else {
            auto *p = new TFramePanel(*WorkspaceDefs::panel(code), m_dm, m_stack);
            p->setAlternateRowShading(true);
            // Once the panel has its real size, so the splitter comes back where it was left.
            QTimer::singleShot(0, p, &TFramePanel::restoreLayout);
            connect(p, &TFramePanel::editRequested, this, &TFrmMain::OpenEditor);
            panel = p;
        }
        m_panels.insert(code, panel);
        m_stack->addWidget(panel);
    }
    m_stack->setCurrentWidget(panel);
    panel->show();
    if (QToolButton *item = groupItems.value(code)) {
        item->setChecked(true);
    } else if (!groupItems.isEmpty()) {
        // A workspace without an item of its own (the overview) leaves none highlighted.
        if (QButtonGroup *group = groupItems.begin().value()->group(); group && group->checkedButton()) {
            group->setExclusive(false);
            group->checkedButton()->setChecked(false);
            group->setExclusive(true);
        }
    }

    if (code != Workspace::Home) bindCurrentList(w->currentList.isEmpty() ? nullptr : m_dm.dataset(w->currentList));
    openWorkspaceData(code);
    if (code == Workspace::Organisation) RzToolButtonInsert->setEnabled(false);
    if (w->currentList.isEmpty() && code != Workspace::Home) {
        // A page of figures: nothing to insert, edit or search; Print and Preview print it.
        m_datasetCommandsAllowed = false;
        RzToolButtonInsert->setEnabled(false);
        RzToolButtonEdit->setEnabled(false);
        ActionFind->setEnabled(false);
    }
    if (code == Workspace::Home) {
        m_datasetCommandsAllowed = false;
        ActionFind->setEnabled(false);
        ActionPrint->setEnabled(false);
        ActionPreview->setEnabled(false);
        fillHome();
    }
    updateDatasetCommands();
    if (code == Workspace::OutRIDDOR && m_dm.takeRiddorUpgradeNotice())
        Messages::information(
            QStringLiteral("The RIDDOR Reports list needs a newer database. Ask an administrator to run crvadmin "
                           "upgrade on %1; until then this list stays empty, and everything else works as before.")
                .arg(QDir::toNativeSeparators(m_dm.connectionSettings.databasePath)));
    emit workspaceSwitched(code);
}

void TFrmMain::openWorkspaceData(Workspace::Code code)
{
    const WorkspaceDef *w = WorkspaceDefs::workspace(code);
    if (!w) return;
    // A failure is reported once; the panel shows whatever opened before it.
    runCommand([&] {
        if (w->opensOutstanding) m_dm.OpenOutstandingDataSets();
        for (Workspace::Code c : w->opens)
            m_dm.OpenWorkspaceDataSets(c);
    });
}

void TFrmMain::fillHome()
{
    if (!m_home)
        return;
    static_assert(TFrameHome::kOutstandingCount == TDMod::kOutstandingLists);
    std::array<int, TFrameHome::kOutstandingCount> n{};
    const auto lists = m_dm.outstandingDataSets();
    for (size_t i = 0; i < lists.size(); ++i) {
        // A list an older database lacks stays closed: it is counted as unknown, not as an error.
        if (lists[i] == m_dm.pFIBDataSetOutRIDDOR && !m_dm.hasRiddorList()) {
            n[i] = -1;
            continue;
        }
        runCommand([&] { lists[i]->fetchAll(); });
        n[i] = lists[i]->isOpen() ? lists[i]->rowCount() : 0;
    }
    m_home->setCounts(n);
}

void TFrmMain::RefreshConnectionState()
{
    const bool connected = m_dm.isConnected();
    m_shownConnected = connected;
    ToolBar->setEnabled(connected);
    GroupBar->setEnabled(connected);
    ActionPrint->setEnabled(connected);
    ActionPreview->setEnabled(connected);
    ActionPreviewSafetyReps->setEnabled(connected && m_current == Workspace::AccidentReports);
    ActionImportExport->setEnabled(connected);
    // Switching needs the organisation row of an open database.
    ActionHome->setEnabled(connected);
    for (QMenu *m : {MenuEdit, MenuView, MenuMaintain, MenuWizards})
        m->menuAction()->setEnabled(connected);
    // The retention rules are a supervisor's: others see the command but cannot open it.
    bool supervisor = false;
    if (connected) {
        try {
            supervisor = RetentionRules::mayChange(m_dm.pFIBDatabase);
        } catch (const fb::Error &) {
        }
    }
    if (QAction *personalData = maintainActions.value(win::PersonalData)) personalData->setEnabled(supervisor);
    if (connected) {
        StatusDatabase->setText(QStringLiteral("Database: ") + m_dm.connectionSettings.databasePath);
        RemindOutstanding();
        SwitchWorkspace(Workspace::Home);
    } else {
        StatusDatabase->setText(QStringLiteral("No Database Connected"));
        if (QWidget *old = currentPanel())
            old->hide();
        m_stack->setCurrentWidget(m_background);
        m_datasetCommandsAllowed = false;
        bindCurrentList(nullptr);
    }
    emit connectionStateRefreshed(connected);
}

void TFrmMain::connectTo(const QString &path)
{
    const bool ok = runCommand([&] { m_dm.ConnectDatabase(path); });
    if (ok)
        RefreshConnectionState();
    else if (m_shownConnected && !m_dm.isConnected())
        // The old database was closed before the new one failed: do not go on offering it.
        RefreshConnectionState();
}

void TFrmMain::OpenDatabase()
{
    if (m_mode == ConnectionMode::Server) {
        // The login window asks for everything, the database path included.
        connectTo(QString());
        return;
    }
    Messages::FilePrompt prompt;
    prompt.title = QStringLiteral("Open Database");
    prompt.filter = QStringLiteral("Firebird Database|*.FDB");
    const QString file = Messages::askFileName(prompt);
    if (file.isEmpty())
        return;
    connectTo(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

void TFrmMain::OpenRecentDatabase(const QString &path) { connectTo(path); }

void TFrmMain::OpenEditor()
{
    const WorkspaceDef *w = WorkspaceDefs::workspace(m_current);
    if (!w || m_current == Workspace::Home || !WindowTable::hasWindow(w->editor)) return;
    runCommand([&] {
        Dataset *base = m_dm.dataset(w->baseDataset.isEmpty() ? w->currentList : w->baseDataset);
        if (!w->baseDataset.isEmpty()) {
            Dataset *out = m_dm.dataset(w->currentList);
            // After Insert the base list holds the new record: leave it there.
            if (out && base && out->isOpen() && out->currentRow() >= 0 && base->isOpen() &&
                base->state() != Dataset::State::Insert) {
                const QVariant key = w->keyAsText ? QVariant(out->text(w->keyField)) : out->value(w->keyField);
                // The full key: a prefix match could land on a different record. A record the base
                // list's filter hides is not opened: the editor would show another one.
                if (!base->locate(w->keyField, key, Dataset::CaseInsensitive)) {
                    Messages::information(kRecordHiddenMessage);
                    return;
                }
            }
        }
        // An empty list has no record to edit.
        if (!base || !base->isOpen() || (base->currentRow() < 0 && base->state() != Dataset::State::Insert))
            return;
        WindowTable::open(w->editor, m_dm, this);
    });
}

void TFrmMain::InsertRecord()
{
    const WorkspaceDef *w = WorkspaceDefs::workspace(m_current);
    // Without an editor the new row would stay pending, asking later for required fields.
    if (!w || m_current == Workspace::Home || !WindowTable::hasWindow(w->editor)) return;
    if (!w->baseDataset.isEmpty())
        bindCurrentList(m_dm.dataset(w->baseDataset));
    Dataset *ds = m_currentList;
    if (!ds)
        return;
    if (runCommand([ds] { ds->insert(); }))
        OpenEditor();
}

void TFrmMain::RunMaintain(const QString &datasetName, const QString &windowName)
{
    // A window over no dataset of the data module (the reminders sent) reads what it shows itself.
    Dataset *ds = datasetName.isEmpty() ? nullptr : m_dm.dataset(datasetName);
    if (!WindowTable::hasWindow(windowName) || (!ds && !datasetName.isEmpty())) return;
    runCommand([&] {
        if (ds) ds->open();
        WindowTable::open(windowName, m_dm, this);
    });
    if (ds) runCommand([&] { ds->close(); });
    emit listMaintained(windowName);
}

void TFrmMain::Print()
{
    const WorkspaceDef *w = WorkspaceDefs::workspace(m_current);
    if (w && !w->printReport.isEmpty())
        runCommand([&] { WindowTable::runReport(this, w->printReport, QStringLiteral("Printer")); });
}

void TFrmMain::Preview()
{
    const WorkspaceDef *w = WorkspaceDefs::workspace(m_current);
    if (w && !w->previewReport.isEmpty())
        runCommand([&] { WindowTable::runReport(this, w->previewReport, QStringLiteral("Screen")); });
}

void TFrmMain::ExportList()
{
    if (auto *exportable = dynamic_cast<ExportablePanel *>(currentPanel())) {
        exportable->exportList();
        return;
    }
    Dataset *ds = m_currentList;
    if (!ds || !ds->isOpen())
        return;
    // The grid showing the current list, as the user has it; a list without one (the
    // organisation) goes out in its own visible fields.
    if (TFramePanel *p = panel(m_current)) {
        for (DatasetGrid *grid : {p->grid(), p->secondGrid()}) {
            if (grid && grid->dataset() == ds) {
                grid->exportList();
                return;
            }
        }
    }
    ListExport::exportList(ds, CsvWriter::visibleColumns(*ds));
}

void TFrmMain::RunWizard(const QString &command)
{
    runCommand([&] { WindowTable::runWizard(this, command); });
}

void TFrmMain::ViewAuditLog()
{
    QLibrary lib;
    // The program's module folders first; the viewer is an outside library, so then the
    // platform's usual search.
    if (!ModuleFolders::load(lib, QStringLiteral("Ombrel"))) {
        lib.setFileName(QStringLiteral("Ombrel"));
        if (!lib.load())
            return;
    }
    // Without a database there is no trail to show.
    if (auto call = reinterpret_cast<OmbrelCallFunction>(lib.resolve("OmbrelCall")); call && m_dm.isConnected())
        call(qApp, this, m_dm.pFIBDatabase.raw());
    // The viewer stays loaded: Qt keeps records of the widget types it used, which would point
    // into unmapped memory after an unload.
}

void TFrmMain::ToggleFind()
{
    for (QAction *a : std::as_const(searchControls))
        a->setVisible(!a->isVisible());
}

// --- Search and sort -------------------------------------------------------------------------

namespace {

bool searchable(const Field &f)
{
    switch (f.kind) {
    case FieldKind::String:
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::BigInt:
    case FieldKind::Date:
    case FieldKind::Lookup: return f.visible;
    default: return false;
    }
}

} // namespace

QStringList TFrmMain::searchFieldLabels() const
{
    QStringList out;
    if (Dataset *ds = m_currentList) {
        for (const Field &f : ds->fields()) {
            if (searchable(f))
                out.append(f.displayLabel());
        }
    }
    return out;
}

void TFrmMain::fillSearchFields()
{
    const QSignalBlocker block(RzComboBoxSearch);
    const QString shown = RzComboBoxSearch->currentText();
    RzComboBoxSearch->clear();
    RzComboBoxSearch->addItems(searchFieldLabels());
    RzComboBoxSearch->setCurrentIndex(RzComboBoxSearch->findText(shown));
}

void TFrmMain::chooseSearchField(const QString &label)
{
    Dataset *ds = m_currentList;
    if (!ds)
        return;
    RzEditSearch->clear();
    // Where two fields share a label (the next-of-kin fields), the later one is meant.
    const QVector<Field> &fields = ds->fields();
    for (int i = fields.size() - 1; i >= 0; --i) {
        if (fields.at(i).visible && fields.at(i).displayLabel() == label) {
            m_searchField = i;
            break;
        }
    }
    if (RzComboBoxSearch->currentText() != label) {
        if (RzComboBoxSearch->findText(label) < 0)
            fillSearchFields();
        RzComboBoxSearch->setCurrentIndex(RzComboBoxSearch->findText(label));
    }
    RzCheckBoxSort->setChecked(true);
    sortCurrentList();
}

void TFrmMain::sortCurrentList()
{
    Dataset *ds = m_currentList;
    if (!ds || !ds->isOpen() || !WorkspaceDefs::isSortable(ds->name()))
        return;
    if (m_searchField < 0 || m_searchField >= ds->fields().size())
        return;
    const QString field = ds->fields().at(m_searchField).name;
    const bool ascending = RzCheckBoxSort->isChecked();
    runCommand([&] { ds->sort(field, ascending); });
}

void TFrmMain::search(bool fromExecute)
{
    const QString text = RzEditSearch->text();
    Dataset *ds = m_currentList;
    if (text.isEmpty() || !ds || !ds->isOpen())
        return;
    if (m_searchField < 0 || m_searchField >= ds->fields().size())
        return;
    const Field &f = ds->fields().at(m_searchField);
    QVariant value = text;
    const bool convert =
        fromExecute ? f.kind == FieldKind::Timestamp : (f.kind == FieldKind::Date || f.kind == FieldKind::Timestamp);
    if (convert) {
        if (text.size() < 10)
            return;
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid() || text.size() > 10) {
            Messages::error(QStringLiteral("'%1' is not a valid date").arg(text));
            return;
        }
        value = d;
    }
    bool found = false;
    const QString name = f.name;
    runCommand([&] { found = ds->locate(name, value, Dataset::CaseInsensitive | Dataset::PartialKey); });
    if (!found)
        Messages::information(QStringLiteral("No Record Found"));
}

// --- Reminder --------------------------------------------------------------------------------

QString TFrmMain::reminderText(int total)
{
    if (total == 1)
        return QStringLiteral("There is ") + QStringLiteral("1") + QStringLiteral(" Outstanding Item awaiting Action.");
    if (total > 1)
        return QStringLiteral("There are ") + QString::number(total) + QStringLiteral(" Outstanding Items awaiting Action.");
    return QString();
}

void TFrmMain::RemindOutstanding()
{
    // Without a database there is nothing to count; stay quiet rather than report an error
    // every ten minutes.
    if (!m_dm.isConnected())
        return;
    const auto lists = m_dm.outstandingDataSets();
    int total = 0;
    const bool ok = runCommand([&] {
        m_dm.OpenOutstandingDataSets();
        for (Dataset *ds : lists) {
            if (!ds->isOpen()) continue; // a list the database lacks
            ds->fetchAll();
            total += ds->rowCount();
        }
    });
    if (!ok)
        return;
    const QString text = reminderText(total);
    if (text.isEmpty())
        return;
    const bool displayed =
        !m_iconHidden && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
    if (displayed)
        RzTrayIcon1->showMessage(productTitle(), text, QSystemTrayIcon::Information, 10000);
    emit reminderShown(text, displayed);
}
