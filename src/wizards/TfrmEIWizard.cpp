/*
 * Runs the export/import wizard as a flow of four pages: the direction on the welcome page, the
 * ticked records (export only), the file name, and the result page, whose Finish starts the work.
 * Each Next handler checks its page and prepares the next one. recordsChosen proposes a file name.
 * fileChosen sets m_recordCount, checks an import file in full and writes the summary header. run
 * then calls the exporter or the importer. The nested Host passes progress, summary lines and the
 * rename and missing-value questions from the exchange classes back to this window's widgets and
 * dialogs.
 */
#include "wizards/TfrmEIWizard.h"

#include "data/Messages.h"
#include "data/OutputFile.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/ExchangeReader.h"
#include "wizards/ExchangeExport.h"
#include "wizards/ExchangeHost.h"
#include "wizards/ExchangeImport.h"
#include "wizards/TdmDM.h"
#include "wizards/TfrmRAName.h"
#include "wizards/TfrmValue.h"
#include "wizards/WizardLayout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Written by PrepareResult under the header lines, so the run's own summary lines start below it.
const QString kRule = QStringLiteral("----------");
// Shared by browse for both the export prompt and the import prompt.
const QString kXmlFilter = QStringLiteral("XML files (*.xml)|*.xml|All files|*.*");

} // namespace

// The wizard's side of a run: the summary area, the progress bar and the two dialogs.
class TfrmEIWizard::Host : public ExchangeHost
{
public:
    // Host keeps a reference to the wizard, so it is built on the stack inside XMLCreate or
    // XMLLoad and lives only for that run.
    explicit Host(TfrmEIWizard &w) : m_w(w) {}
    void summary(const QString &line) override { m_w.mmSummary->appendPlainText(line); }
    void progress(int done, int total) override
    {
        // The maximum is set again on each call, so the total given by the exchange class replaces
        // the range run set from m_recordCount; for example done 3 of total 10 shows 30%.
        m_w.pbProgress->setMaximum(total);
        m_w.pbProgress->setValue(done);
        // The bar and the summary move while a long run goes on; the buttons are disabled.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool renameClash(const QString &name, QString *newName) override
    {
        // True only when the name dialog ends with Ok; newName is passed straight through to that
        // dialog, and any other ending reports the clash as unresolved.
        return TfrmRAName::ask(m_w.dm(), name, &m_w, newName) == TfrmRAName::ResultOk;
    }
    QString resolveMissing(const Missing &m) override
    {
        // Each field of the missing entry is copied one by one into the value dialog's input, and
        // the text the dialog returns is handed back as the resolved value.
        TfrmValue::Input in;
        in.kind = m.kind;
        in.number = m.number;
        in.type = m.type;
        in.name = m.name;
        in.value = m.value;
        in.forename = m.forename;
        in.middleName = m.middleName;
        in.surname = m.surname;
        in.gender = m.gender;
        return TfrmValue::ask(m_w.dm(), in, &m_w);
    }

private:
    TfrmEIWizard &m_w;
};

TfrmEIWizard::TfrmEIWizard(TdmDM &dm, QWidget *host)
    : WizardShell(dm, QStringLiteral("TfrmEIWizard"), EventStyle::Wizard, host)
{
    setWindowTitle(QStringLiteral("Export/Import Wizard"));
    setLogActionFinish(true);
    buildPages();
    setResultPage(QStringLiteral("tsResult"));
    // The steps run in this order, but tsRecords is used only while exporting, so an import goes
    // from the welcome page straight to the file page. A next that returns false keeps the user on
    // its page.
    setFlow({.steps = {{.page = "tsWelcome",
                        .next =
                            [this] {
                                // Leaving the welcome page reloads the record list from the
                                // database each time, so ticks from an earlier pass are cleared;
                                // for an import only the file page heading changes.
                                if (exporting())
                                    LoadRecords();
                                else
                                    lblFileHeading->setText(QStringLiteral("Select file for import"));
                                return true;
                            }},
                       {.page = "tsRecords",
                        .when = [this] { return exporting(); },
                        .next = [this] { return recordsChosen(); }},
                       {.page = "tsFileName", .next = [this] { return fileChosen(); }},
                       {.page = "tsResult",
                        .next =
                            [this] {
                                // The work happens on Finish, after fileChosen has prepared the
                                // summary and the count. This step always returns true, so Finish
                                // goes ahead even when the run fails; a failure is reported on the
                                // result page.
                                run();
                                return true;
                            },
                        .finish = true}},
             .finishCaption = true});
    // The number of steps follows the direction chosen.
    connect(rbExport, &QRadioButton::toggled, this, [this] { updateStep(); });
    // Wide enough for an author's full name beside a long assessment name.
    setInitialSize(QSize(800, 480));
    // Centred on the screen rather than on the main window.
    if (QScreen *s = screen()) move(s->availableGeometry().center() - rect().center());
}

TfrmEIWizard::~TfrmEIWizard() = default;

void TfrmEIWizard::buildPages()
{
    // The page names given to addPage are the ones the flow and setResultPage refer to.
    QVBoxLayout *v = addPage(QStringLiteral("tsWelcome"), QStringLiteral("Select action above database"));
    QWidget *p = page(QStringLiteral("tsWelcome"));
    rbExport = new QRadioButton(QStringLiteral("Export data"), p);
    rbExport->setObjectName(QStringLiteral("rbExport"));
    // Export is the default, so exporting() is true on the first Next unless Import was picked.
    rbExport->setChecked(true);
    rbImport = new QRadioButton(QStringLiteral("Import data"), p);
    rbImport->setObjectName(QStringLiteral("rbImport"));
    v->addWidget(rbExport);
    v->addWidget(rbImport);
    v->addStretch(1);

    v = addPage(QStringLiteral("tsRecords"), QStringLiteral("Select records to export"));
    p = page(QStringLiteral("tsRecords"));
    lvRecords = new QTreeWidget(p);
    lvRecords->setObjectName(QStringLiteral("lvRecords"));
    lvRecords->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Type"), QStringLiteral("Name"),
                                QStringLiteral("Author")});
    lvRecords->setRootIsDecorated(false);
    // Extended selection lets the "selected" buttons act on several highlighted rows; this
    // selection is separate from the tick boxes in column 0.
    lvRecords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRecords->header()->setSectionsClickable(true);
    lvRecords->header()->setSortIndicatorShown(true);
    lvRecords->setColumnWidth(0, 80);
    lvRecords->setColumnWidth(1, 80);
    lvRecords->setColumnWidth(2, 300);
    // Header clicks go to ColumnClick, not to the tree's own sorting, which is never enabled here,
    // so the multi-key order in m_sortKeys decides the row order.
    connect(lvRecords->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded(events(), [&] { ColumnClick(column); }); });
    auto *h = new QHBoxLayout;
    h->addWidget(lvRecords, 1);
    auto *buttons = new QVBoxLayout;
    struct Check
    {
        const char *text, *name;
        bool selectedOnly;
        int how;
    };
    // how follows checkRows: 1 ticks, 0 unticks, 2 inverts. selectedOnly limits the change to
    // highlighted rows.
    const Check checks[] = {{"Check all", "btnCheckAll", false, 1},
                            {"Uncheck all", "btnUncheckAll", false, 0},
                            {"Invert all", "btnInvertAll", false, 2},
                            {"Check selected", "btnCheckSelected", true, 1},
                            {"Uncheck selected", "btnUncheckSelected", true, 0},
                            {"Invert selected", "btnInvertSelected", true, 2}};
    for (const Check &c : checks) {
        QPushButton *b = loggedButton(QLatin1String(c.text), QLatin1String(c.name), events(), p);
        // c is captured by value because the checks array is local and is gone once buildPages
        // returns.
        connect(b, &QPushButton::clicked, this, [this, c] { checkRows(c.selectedOnly, c.how); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    h->addLayout(buttons);
    v->addLayout(h, 1);

    v = addPage(QStringLiteral("tsFileName"), QStringLiteral("Select file for export"));
    p = page(QStringLiteral("tsFileName"));
    // The heading label created by addPage for this page is looked up by name so the flow can
    // switch its text between export and import.
    lblFileHeading = p->findChild<QLabel *>(QStringLiteral("tsFileNameHeading"));
    edFileName = new QLineEdit(p);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnBrowse = loggedButton(QStringLiteral("..."), QStringLiteral("btnBrowse"), events(), p);
    btnBrowse->setFixedWidth(32);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { guarded(events(), [this] { browse(); }); });
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Filename"), p));
    row->addWidget(edFileName, 1);
    row->addWidget(btnBrowse);
    v->addLayout(row);
    v->addStretch(1);

    v = addPage(QStringLiteral("tsResult"));
    p = page(QStringLiteral("tsResult"));
    lblProgress = new QLabel(QStringLiteral("Progress of export"), p);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    WizardLayout::makeBold(lblProgress);
    pbProgress = new QProgressBar(p);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    lblSummary = new QLabel(QStringLiteral("Summary"), p);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    WizardLayout::makeBold(lblSummary);
    mmSummary = new QPlainTextEdit(p);
    mmSummary->setObjectName(QStringLiteral("mmSummary"));
    mmSummary->setReadOnly(true);
    btnSave = loggedButton(QStringLiteral("Save"), QStringLiteral("btnSave"), events(), p);
    // Saving the summary stays disabled until run has finished on the result page.
    btnSave->setEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, [this] { guarded(events(), [this] { saveSummary(); }); });
    v->addWidget(lblProgress);
    v->addWidget(pbProgress);
    v->addSpacing(6);
    v->addWidget(lblSummary);
    v->addWidget(mmSummary, 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(btnSave);
    v->addLayout(saveRow);
}

void TfrmEIWizard::showEvent(QShowEvent *event)
{
    // Each showing resets the sort to number, type and name, all ascending, with the number as the
    // primary key. ColumnClick and sortRows rely on the list holding at least one key.
    m_sortKeys = {{0, false}, {1, false}, {2, false}};
    WizardShell::showEvent(event);
}

bool TfrmEIWizard::exporting() const { return rbExport->isChecked(); }

bool TfrmEIWizard::recordsChosen()
{
    // Only rows whose column 0 box is ticked count; highlighted but unticked rows are ignored.
    const QVector<int> numbers = tickedNumbers();
    if (numbers.isEmpty()) {
        Messages::error(QStringLiteral("There are not selected records!"));
        return false;
    }
    lblFileHeading->setText(QStringLiteral("Select file for export"));
    // The proposed path is the documents folder followed by a name built from the ticked numbers;
    // the user can change it on the next page.
    edFileName->setText(TdmDM::DocumentsFolder() + ExchangeExport::defaultFileName(numbers));
    return true;
}

bool TfrmEIWizard::fileChosen()
{
    const QString path = edFileName->text().trimmed();
    if (exporting()) {
        if (path.isEmpty()) {
            Messages::error(QStringLiteral("Enter the name of the file to export to!"));
            return false;
        }
        // For an export the count is the number of ticked rows; for an import it is the count the
        // file check returns.
        m_recordCount = tickedNumbers().size();
        lblProgress->setText(QStringLiteral("Progress of export"));
    } else {
        // isFile is false for an empty path, a missing path or a folder, so none of them gets as
        // far as the check.
        if (!QFileInfo(path).isFile()) {
            Messages::warning(QStringLiteral("File not exists!"));
            return false;
        }
        // The whole file is checked here, so a file that cannot be imported is refused
        // before anything is written.
        m_limits = ExchangeColumns::limits(dm().pFIBDatabase);
        const Result<int> checked = ExchangeReader(path, m_limits).check();
        if (!checked) {
            dm().logger().LogError(QStringLiteral("TfrmEIWizard"),
                                   QStringLiteral("[XMLLoad] Error: ") + checked.error());
            Messages::error(QStringLiteral("The file cannot be imported: ") + checked.error());
            return false;
        }
        m_recordCount = *checked;
        m_importPath = path;
        lblProgress->setText(QStringLiteral("Progress of import"));
    }
    // PrepareResult writes m_recordCount into the summary header, so the count has to be set
    // before this call in both branches.
    PrepareResult();
    return true;
}

void TfrmEIWizard::run()
{
    // The bar runs from 0 to the record count; with no records the range 0 to 0 makes a
    // QProgressBar show a busy indicator.
    pbProgress->setRange(0, m_recordCount);
    if (exporting())
        XMLCreate();
    else
        XMLLoad();
    btnSave->setEnabled(true);
}

void TfrmEIWizard::LoadRecords()
{
    logStart(QStringLiteral("LoadRecords"));
    lvRecords->clear();
    for (const TdmDM::Row &r : dm().qExportRecords()) {
        auto *item = new QTreeWidgetItem(lvRecords);
        // Columns 0 to 3 of each row fill number, type, name and author, in the order of the
        // header labels; only column 0 carries the tick box.
        for (int c = 0; c < 4; ++c)
            item->setText(c, r.value(c).toString());
        item->setCheckState(0, Qt::Unchecked);
    }
    // The current keys are applied before the first row is made current, so that row is the top of
    // the sorted list.
    sortRows();
    if (lvRecords->topLevelItemCount() > 0)
        lvRecords->setCurrentItem(lvRecords->topLevelItem(0));
    logFinish(QStringLiteral("LoadRecords"));
}

void TfrmEIWizard::ColumnClick(int column)
{
    // Clicking the primary column again flips its direction. A new column becomes the primary key,
    // ascending, and pushes the older keys down, keeping three. For example [0 asc, 1 asc, 2 asc]
    // and a click on column 3 give [3 asc, 0 asc, 1 asc]. A column can then appear twice; the
    // later entry never decides, because the earlier one has already found those rows equal.
    if (m_sortKeys.first().first == column) {
        m_sortKeys.first().second = !m_sortKeys.first().second;
    } else {
        m_sortKeys.prepend({column, false});
        m_sortKeys.resize(3);
    }
    sortRows();
}

// Keys are tried in order and the first that differs decides; a descending key reverses the
// result. Rows equal on every key give false, so stable_sort keeps their previous order.
bool TfrmEIWizard::Compare(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    for (const SortKey &k : m_sortKeys) {
        int c = 0;
        if (k.first == 0) {
            // Column 0 compares as integers, so 9 sorts before 10, and text that is not a number
            // counts as 0; the other columns compare as text, ignoring case.
            const int x = a->text(0).toInt(), y = b->text(0).toInt();
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            c = a->text(k.first).compare(b->text(k.first), Qt::CaseInsensitive);
        }
        if (c != 0)
            return k.second ? c > 0 : c < 0;
    }
    return false;
}

void TfrmEIWizard::sortRows()
{
    // Taking every item out and putting it back would lose the current row and the highlighted
    // rows, so both are remembered first and restored after the sorted items are added.
    QTreeWidgetItem *current = lvRecords->currentItem();
    QList<QTreeWidgetItem *> selected = lvRecords->selectedItems();
    QList<QTreeWidgetItem *> items;
    while (lvRecords->topLevelItemCount() > 0)
        items.append(lvRecords->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(),
                     [this](const QTreeWidgetItem *a, const QTreeWidgetItem *b) { return Compare(a, b); });
    lvRecords->addTopLevelItems(items);
    if (current)
        lvRecords->setCurrentItem(current);
    for (QTreeWidgetItem *i : selected)
        i->setSelected(true);
    // The header indicator shows only the primary key and its direction.
    lvRecords->header()->setSortIndicator(m_sortKeys.first().first,
                                          m_sortKeys.first().second ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmEIWizard::checkRows(bool selectedOnly, int how)
{
    for (int i = 0; i < lvRecords->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvRecords->topLevelItem(i);
        if (selectedOnly && !item->isSelected())
            continue;
        // With how 2 each row flips: a ticked row is unticked, and any other state, partial
        // included, becomes ticked. Otherwise how 1 ticks and 0 unticks.
        const bool on = how == 2 ? item->checkState(0) != Qt::Checked : how == 1;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

QVector<int> TfrmEIWizard::tickedNumbers() const
{
    QVector<int> out;
    for (int i = 0; i < lvRecords->topLevelItemCount(); ++i) {
        // Numbers come out in the list's current sorted order.
        if (lvRecords->topLevelItem(i)->checkState(0) == Qt::Checked)
            out.append(lvRecords->topLevelItem(i)->text(0).toInt());
    }
    return out;
}

void TfrmEIWizard::browse()
{
    Messages::FilePrompt prompt;
    prompt.title = QStringLiteral("Select XML file");
    prompt.filter = kXmlFilter;
    // An export asks for a name to save, starting from the folder and name already in the field;
    // an import opens in the documents folder.
    prompt.save = exporting();
    if (exporting()) {
        const QFileInfo entry(edFileName->text());
        prompt.directory = entry.absolutePath();
        prompt.suggestedName = entry.fileName();
    } else {
        prompt.directory = TdmDM::DocumentsFolder();
    }
    if (exporting())
        prompt.defaultSuffix = QStringLiteral("xml");
    const QString chosen = Messages::askFileName(prompt);
    // An empty answer leaves the field as it was.
    if (chosen.isEmpty())
        return;
    edFileName->setText(chosen);
}

void TfrmEIWizard::PrepareResult()
{
    mmSummary->clear();
    // The query asks the server for the name of the connected database, so the summary records
    // which database was exported from or imported into.
    const TdmDM::Rows name =
        dm().rows(QStringLiteral("select rdb$get_context('SYSTEM', 'DB_NAME') from rdb$database"));
    mmSummary->appendPlainText(QStringLiteral("Database: ") + name.value(0).value(0).toString());
    mmSummary->appendPlainText(QStringLiteral("FileName: ") + edFileName->text());
    mmSummary->appendPlainText(QStringLiteral("Records: ") + QString::number(m_recordCount));
    mmSummary->appendPlainText(kRule);
    // The bar goes back to 0 so a second run does not start from the last run's position.
    pbProgress->setValue(0);
}

void TfrmEIWizard::XMLCreate()
{
    Host host(*this);
    ExchangeExport run(dm(), host);
    // The ticked numbers are read again here, at Finish, from the same list that fileChosen
    // counted.
    const Result<> written = run.XMLCreate(tickedNumbers(), edFileName->text().trimmed());
    if (written) {
        lblSummary->setText(QStringLiteral("Export complete"));
        return;
    }
    // A failure is reported three ways: a line in the summary, the summary heading, and a message
    // box.
    mmSummary->appendPlainText(QStringLiteral("EXPORT FAILED: ") + written.error());
    lblSummary->setText(QStringLiteral("Export failed"));
    Messages::error(QStringLiteral("The export failed: ") + written.error());
}

void TfrmEIWizard::XMLLoad()
{
    Host host(*this);
    ExchangeImport run(dm(), host);
    // A fresh reader is opened on the checked path with the saved limits, so the file is read
    // again rather than kept from the check.
    ExchangeReader reader(m_importPath, m_limits);
    // An empty error text means the import finished.
    const QString why = run.XMLLoad(reader).error;
    if (why.isEmpty()) {
        lblSummary->setText(QStringLiteral("Import complete"));
        return;
    }
    // The file changed after it was checked: what was imported before stays, whole.
    mmSummary->appendPlainText(QStringLiteral("IMPORT STOPPED: ") + why);
    lblSummary->setText(QStringLiteral("Import stopped"));
    Messages::error(QStringLiteral("The import stopped: ") + why);
}

void TfrmEIWizard::saveSummary()
{
    Messages::FilePrompt prompt;
    prompt.save = true;
    prompt.title = QStringLiteral("Save summary");
    prompt.filter = QStringLiteral("Text file (*.txt)|*.txt|All files|*.*");
    prompt.directory = TdmDM::DocumentsFolder();
    prompt.suggestedName = exporting() ? QStringLiteral("ExportResult.txt") : QStringLiteral("ImportResult.txt");
    prompt.defaultSuffix = QStringLiteral("txt");
    const QString chosen = Messages::askFileName(prompt);
    if (chosen.isEmpty())
        return;
    // A final newline is added after the summary text, and the result is written as UTF-8.
    const Result<> saved = OutputFile::save(chosen, (mmSummary->toPlainText() + QLatin1Char('\n')).toUtf8());
    // A failed write leaves the summary on screen, so the user can try again with another name.
    if (!saved)
        Messages::error(QStringLiteral("The summary cannot be saved: ") + saved.error());
}
