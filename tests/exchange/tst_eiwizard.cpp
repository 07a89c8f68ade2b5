// The export/import wizard as the program runs it: the File menu's command loads the real
// libCRVW80.so through the program's launcher; the test drives the wizard's pages, answers its
// dialogs and questions, and reads the file and the database afterwards.
#include "ExchangeTestDb.h"
#include "WizardDriver.h"
#include "WizardLog.h"
#include "WizardProgram.h"
#include "app/ProgramWiring.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "ui/main/TFrmMain.h"
#include "ui/main/WizardLauncher.h"
#include "ui/shell/TDModOther.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace wizdrv;

namespace {


// Both helpers find the wizard's widgets by objectName through wizdrv's child().
QString labelText(QWidget *wiz, const QString &name) { return child<QLabel>(wiz, name)->text(); }
QString summary(QWidget *wiz) { return child<QPlainTextEdit>(wiz, "mmSummary")->toPlainText(); }

// Texts of column c for each top-level row, in display order, so sort results can be compared as
// lists.
QStringList column(QTreeWidget *list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// Answers the dialogs an import opens, in turn, each once: the script gets the dialog and
// says what it did.
struct Responder
{
    // Every 10 ms, the timer checks the active modal widget. This lets dialogs opened during an
    // import be answered while their modal loop runs.
    QTimer timer;
    // QPointer entries turn null when their dialog is deleted. So a new dialog at the same address
    // is not taken for one already answered.
    QList<QPointer<QWidget>> handled;
    // Titles of the answered dialogs, in the order they opened.
    QStringList seen;
    // Must be set before the first dialog opens. The timer calls it once for each new modal widget
    // other than the wizard.
    std::function<void(QWidget *)> answer;
    Responder()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || m->objectName() == QLatin1String("TfrmEIWizard") || handled.contains(m))
                return;
            handled << m;
            seen << m->windowTitle();
            answer(m);
        });
        timer.start();
    }
};

} // namespace

class TestEIWizard : public QObject
{
    Q_OBJECT

private slots:
    // Settings and home point into temporary folders, so nothing the program writes reaches the
    // real user's configuration.
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    // Each test starts with no scripted answers or messages left from the one before.
    void init() { Messages::resetScript(); }

    void exportThenImportIntoTheSameDatabase();
    void exportToAnUnwritableFolder();
    void fileChangedAfterItsCheckImportsNothing();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
};

void TestEIWizard::exportThenImportIntoTheSameDatabase()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // The main window is moved to the corner, well away from the screen's centre. The wizard's
    // position can then show which of the two it was centred on.
    p.w.move(0, 0);
    QVERIFY((p.w.geometry().center() - p.w.screen()->availableGeometry().center()).manhattanLength() > 100);
    const QString file = m_dir.filePath(QStringLiteral("wizard.xml"));
    const QString summaryFile = m_dir.filePath(QStringLiteral("summary.txt"));
    bool drove = false;

    // The lambda runs when the wizard opens as a modal. The drove flag proves it ran before
    // runWizard returned.
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(wiz->windowTitle(), QStringLiteral("Export/Import Wizard"));
        // Centred on the screen, not on the main window.
        QVERIFY((wiz->geometry().center() - wiz->screen()->availableGeometry().center()).manhattanLength() < 40);
        QCOMPARE(activePage(wiz), QStringLiteral("tsWelcome"));
        QVERIFY(child<QRadioButton>(wiz, "rbExport")->isChecked());
        // An import skips the records page: one step less.
        QCOMPARE(labelText(wiz, "tsWelcomeStep"), QStringLiteral("Step 1 of 4"));
        shot(wiz, "ei1-welcome");
        // Choosing import drops the records page, so the count becomes 3. The test then goes back
        // to export.
        child<QRadioButton>(wiz, "rbImport")->click();
        QCOMPARE(labelText(wiz, "tsWelcomeStep"), QStringLiteral("Step 1 of 3"));
        child<QRadioButton>(wiz, "rbExport")->click();
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsRecords"));
        QCOMPARE(labelText(wiz, "tsRecordsStep"), QStringLiteral("Step 2 of 4"));
        shot(wiz, "ei2-records");
        auto *list = child<QTreeWidget>(wiz, "lvRecords");
        // Three assessments are listed by number, with the first current.
        QCOMPARE(column(list, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        // Sorting: a new column first ascending, the same column again reverses it.
        emit list->header()->sectionClicked(2);
        QCOMPARE(column(list, 2), (QStringList{"Forklift Operations at the Loading Dock", "Office Workstations",
                                               "Welding and Cutting in the Fabrication Bay"}));
        emit list->header()->sectionClicked(2);
        // The second click on the name column reverses it: by name descending, the numbers read 1,
        // 3, 2.
        QCOMPARE(column(list, 0), (QStringList{"1", "3", "2"}));
        emit list->header()->sectionClicked(0);
        QCOMPARE(column(list, 0), (QStringList{"1", "2", "3"}));

        // Next with nothing checked stays on the records page. Its message is the first of the two
        // checked after the run.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsRecords"));
        // With one record checked, the suggested file name carries that record's number, 2, and a
        // 12-digit stamp.
        list->setCurrentItem(list->topLevelItem(1));
        click(wiz, "btnCheckSelected");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsFileName"));
        QCOMPARE(labelText(wiz, "tsFileNameHeading"), QStringLiteral("Select file for export"));
        const QRegularExpression one(QStringLiteral("/CRVRA_2_\\d{12}\\.xml$"));
        QVERIFY2(one.match(child<QLineEdit>(wiz, "edFileName")->text()).hasMatch(),
                 qPrintable(child<QLineEdit>(wiz, "edFileName")->text()));
        shot(wiz, "ei3-file");
        // Back on the records page, everything is checked. Inverting twice leaves all three
        // checked, so the name takes the several-record form.
        click(wiz, "btnBack");
        click(wiz, "btnCheckAll");
        click(wiz, "btnInvertSelected");
        click(wiz, "btnInvertSelected");
        click(wiz, "btnNext");
        const QRegularExpression several(QStringLiteral("/CRVRA_R3_\\d{12}\\.xml$"));
        QVERIFY(several.match(child<QLineEdit>(wiz, "edFileName")->text()).hasMatch());
        // An empty name is refused on the page.
        child<QLineEdit>(wiz, "edFileName")->clear();
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsFileName"));
        // Scripts the file dialog, so Browse fills in the path. The dialog's title is checked
        // after the run.
        Messages::answerNextFile(file);
        click(wiz, "btnBrowse");
        QCOMPARE(child<QLineEdit>(wiz, "edFileName")->text(), file);
        click(wiz, "btnNext");
        // Before running, Next reads Finish. The summary already gives the database, file and
        // count, and Save stays disabled until there is a result.
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("Finish"));
        QVERIFY(summary(wiz).startsWith(QStringLiteral("Database: ") + p.path + QStringLiteral("\nFileName: ") + file +
                                        QStringLiteral("\nRecords: 3\n----------")));
        QVERIFY(!child<QPushButton>(wiz, "btnSave")->isEnabled());
        click(wiz, "btnNext");
        QCOMPARE(labelText(wiz, "lblSummary"), QStringLiteral("Export complete"));
        // The progress bar ends at one step per exported record: 3.
        QCOMPARE(child<QProgressBar>(wiz, "pbProgress")->value(), 3);
        shot(wiz, "ei4-result");
        QVERIFY(summary(wiz).contains(QStringLiteral("Risk Assesment: Forklift Operations at the Loading Dock\n"
                                                     "Hazard: Moving Vehicles\nHazPAR: Employees\n")));
        // Saves the summary through the file dialog, whose suggested name is checked after the
        // run.
        Messages::answerNextFile(summaryFile);
        click(wiz, "btnSave");
        click(wiz, "btnExit");
        QVERIFY(!wiz->isVisible());
        drove = true;
    });
    // Triggers the File menu action, which loads the wizard. This call returns only after the
    // wizard closes.
    p.runWizard(QStringLiteral("ActionWizIE"));
    QVERIFY(drove);
    QCOMPARE(Messages::texts(), (QStringList{"There are not selected records!", "Enter the name of the file to export to!"}));
    QCOMPARE(Messages::fileLog().size(), 2);
    QCOMPARE(Messages::fileLog().at(0).title, QStringLiteral("Select XML file"));
    QCOMPARE(Messages::fileLog().at(1).suggestedName, QStringLiteral("ExportResult.txt"));
    // The exported file must validate against the published schema.
    QCOMPARE(exdb::schemaErrors(file), QString());
    QVERIFY(exdb::readText(summaryFile).contains(QStringLiteral("Risk Assesment: Office Workstations\n")));

    // Back into the same database: every name is taken, and one department is new.
    QString xml = exdb::readText(file);
    // Renaming one department makes it unknown to the database, so the import has to ask about it.
    xml.replace(QStringLiteral("<DEPARTMENT_NAME>Workshop</DEPARTMENT_NAME>"),
                QStringLiteral("<DEPARTMENT_NAME>Night Shift</DEPARTMENT_NAME>"));
    exdb::writeText(file, xml);
    const QString broken = m_dir.filePath(QStringLiteral("broken.xml"));
    // A second file with one RA_NAME removed, for the refusal on the file page.
    exdb::writeText(broken, QString(xml).remove(QRegularExpression(QStringLiteral("<RA_NAME>Office[^<]*</RA_NAME>"))));
    // The sequence value before the import. Imported assessments get numbers above it.
    const int seq =
        shelldb::Sql(p.path).scalar(QStringLiteral("select gen_id(SEQ_RISK_ASSESSMENT, 0) from rdb$database")).toInt();
    const QStringList before = exdb::counts(p.path);
    Messages::resetScript();
    Responder responder;
    QStringList newNames;
    // A department dialog (TfrmValue) is answered with "new". Name dialogs keep the suggested new
    // name, except for Forklift, which is skipped.
    responder.answer = [&](QWidget *d) {
        if (d->objectName() == QLatin1String("TfrmValue")) {
            child<QRadioButton>(d, "rbNew")->click();
            click(d, "btnSave");
            return;
        }
        const QString old = child<QLineEdit>(d, "edOldName")->text();
        newNames << child<QLineEdit>(d, "edNewName")->text();
        click(d, old.startsWith(QLatin1String("Forklift")) ? "btnSkip" : "btnOK");
    };
    drove = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // On import, the file page is step 2 of 3. Back returns to the welcome page, where Back is
        // disabled.
        child<QRadioButton>(wiz, "rbImport")->click();
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsFileName"));
        QCOMPARE(labelText(wiz, "tsFileNameHeading"), QStringLiteral("Select file for import"));
        QCOMPARE(labelText(wiz, "tsFileNameStep"), QStringLiteral("Step 2 of 3"));
        click(wiz, "btnBack");
        QCOMPARE(activePage(wiz), QStringLiteral("tsWelcome"));
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsFileName"));
        // A missing file, then the file with no RA_NAME, each raises a message and stays on the
        // file page.
        child<QLineEdit>(wiz, "edFileName")->setText(m_dir.filePath(QStringLiteral("none.xml")));
        click(wiz, "btnNext");
        child<QLineEdit>(wiz, "edFileName")->setText(broken);
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsFileName"));
        child<QLineEdit>(wiz, "edFileName")->setText(file);
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(labelText(wiz, "lblProgress"), QStringLiteral("Progress of import"));
        QVERIFY(summary(wiz).contains(QStringLiteral("\nRecords: 3\n")));
        // The second Next runs the import. The skipped assessment is reported in the summary, and
        // Back is hidden.
        click(wiz, "btnNext");
        QCOMPARE(labelText(wiz, "lblSummary"), QStringLiteral("Import complete"));
        QVERIFY(summary(wiz).contains(QStringLiteral("Risk Assessment: Forklift Operations at the Loading Dock\n"
                                                     "Risk Assessment SKIPPED!\n----------\n")));
        QVERIFY(summary(wiz).contains(QStringLiteral("Risk Assessment: Office Workstations - duplicate\n")));
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        click(wiz, "btnExit");
        QVERIFY(!wiz->isVisible());
        drove = true;
    });
    p.runWizard(QStringLiteral("ActionWizIE"));
    QVERIFY(drove);
    QCOMPARE(Messages::texts().size(), 2);
    QCOMPARE(Messages::texts().at(0), QStringLiteral("File not exists!"));
    QVERIFY2(Messages::texts().at(1).startsWith(
                 QStringLiteral("The file cannot be imported: element RA_NAME is missing in RISK_ASSESSMENT2 (line ")),
             qPrintable(Messages::texts().at(1)));
    // The dialogs open in file order. Welding's name is asked first, then its department; then
    // Forklift's name, then Office's.
    QCOMPARE(responder.seen, (QStringList{"Value for Risk Assessment Name", "Value for Department",
                                          "Value for Risk Assessment Name", "Value for Risk Assessment Name"}));
    QCOMPARE(newNames, (QStringList{"Welding and Cutting in the Fabrication Bay - duplicate",
                                    "Forklift Operations at the Loading Dock - duplicate",
                                    "Office Workstations - duplicate"}));
    // Welding gets seq+1 and Office seq+3. The number seq+2 falls between them, yet no row holds
    // it after Forklift was skipped.
    QCOMPARE(shelldb::Sql(p.path).texts(QStringLiteral("select RA_NBR, RA_NAME, DEPARTMENT_NAME from RISK_ASSESSMENT "
                                                       "where RA_NBR > %1 order by 1")
                                            .arg(seq)),
             (QStringList{
                 QStringLiteral("%1|Welding and Cutting in the Fabrication Bay - duplicate|Night Shift").arg(seq + 1),
                 QStringLiteral("%1|Office Workstations - duplicate|Office").arg(seq + 3)}));
    // The new department exists once, though it was answered only through one dialog.
    QCOMPARE(shelldb::Sql(p.path)
                 .scalar(QStringLiteral("select count(*) from DEPARTMENT where DEPARTMENT_NAME = 'Night Shift'"))
                 .toInt(),
             1);
    // The import's log lines, in order, with the new numbers.
    const QStringList log = wizlog::entries();
    // Each line is searched from where the last one was found. So the lines must appear in this
    // order, with other lines allowed between them.
    int from = 0;
    for (const QString &line :
         {QStringLiteral("D [TfrmEIWizard] [NextAction] Start (ActiveTab: tsWelcome)"),
          QStringLiteral("D [TfrmEIWizard] [NextAction] Finish"),
          QStringLiteral("D [TfrmEIWizard] [BackAction] Start (ActiveTab: tsFileName)"),
          QStringLiteral("D [TfrmEIWizard] [BackAction] Finish"),
          QStringLiteral("D [TfrmEIWizard] [NextAction] Start (ActiveTab: tsResult)"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] Start"), QStringLiteral("D [TfrmEIWizard] [XMLLoad] XML loaded"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] Load Risk Assessments Start"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] New RA_NBR: %1").arg(seq + 1),
          QStringLiteral("D [TfrmEIWizard] [XMLLoadHazards] Start"), QStringLiteral("D [TfrmEIWizard] [XMLLoadHazardPARs] Start"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoadPermits] Finish"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] New RA_NBR: %1").arg(seq + 3),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] Load Risk Assessments Finish"),
          QStringLiteral("D [TfrmEIWizard] [XMLLoad] Finish"), QStringLiteral("D [TfrmEIWizard] [NextAction] Finish")}) {
        from = log.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line + QStringLiteral(" missing or out of order in\n") + log.join('\n')));
    }
    // Of the three assessments in the file, one was skipped: two rows more than before.
    QCOMPARE(exdb::counts(p.path).first(), QStringLiteral("RISK_ASSESSMENT %1").arg(before.first().split(' ').last().toInt() + 2));
}

// A file that cannot be written is said so, and the run does not claim to be complete.
void TestEIWizard::exportToAnUnwritableFolder()
{
    // Export with the default choice, all records checked, and a path under /proc that cannot be
    // created.
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    bool drove = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        click(wiz, "btnNext");
        click(wiz, "btnCheckAll");
        click(wiz, "btnNext");
        child<QLineEdit>(wiz, "edFileName")->setText(QStringLiteral("/proc/no-such-folder/x.xml"));
        click(wiz, "btnNext");
        // The second Next runs the export, which must end as failed. The failure appears in the
        // summary and in one message.
        click(wiz, "btnNext");
        QCOMPARE(labelText(wiz, "lblSummary"), QStringLiteral("Export failed"));
        QVERIFY(summary(wiz).contains(QStringLiteral("EXPORT FAILED: /proc/no-such-folder/x.xml cannot be written")));
        click(wiz, "btnExit");
        drove = true;
    });
    p.runWizard(QStringLiteral("ActionWizIE"));
    QVERIFY(drove);
    QCOMPARE(Messages::texts().size(), 1);
    QVERIFY(Messages::texts().first().startsWith(
        QStringLiteral("The export failed: /proc/no-such-folder/x.xml cannot be written")));
}

// The file changed between its check on the file page and the run: the run checks it again before
// it writes, so a file that no longer reads imports nothing, not the assessments before the cut.
void TestEIWizard::fileChangedAfterItsCheckImportsNothing()
{
    const QString file = m_dir.filePath(QStringLiteral("changed.xml"));
    // A separate database copy is exported by crvadmin, giving a file with at least two
    // assessments.
    const auto exported = exdb::crvadmin({"export", "--db", shelldb::copy(true, QStringLiteral("eisource")), "--out",
                                          file, "--all"});
    QCOMPARE(exported.exitCode, 0);
    const QString xml = exdb::readText(file);
    QVERIFY(xml.contains(QStringLiteral("<RISK_ASSESSMENT2>")));
    // The wizard runs on another copy. Every table count and the sequence are taken before the
    // import.
    Program p(shelldb::copy(true));
    const QStringList before = exdb::counts(p.path);
    Watchdog watchdog;
    Responder responder;
    // Any dialog would be skipped. seen must stay empty, since the run stops before asking
    // anything.
    responder.answer = [](QWidget *d) { click(d, "btnSkip"); };
    bool drove = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        child<QRadioButton>(wiz, "rbImport")->click();
        click(wiz, "btnNext");
        child<QLineEdit>(wiz, "edFileName")->setText(file);
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        // The file passed its check on the file page. Now it is cut 20 characters past the start
        // of the 18-character <RISK_ASSESSMENT2> tag, two characters into the second assessment.
        exdb::writeText(file, xml.left(xml.indexOf(QStringLiteral("<RISK_ASSESSMENT2>")) + 20));
        click(wiz, "btnNext");
        QCOMPARE(labelText(wiz, "lblSummary"), QStringLiteral("Import stopped"));
        QVERIFY2(summary(wiz).contains(QStringLiteral("IMPORT STOPPED: the file is not readable XML")),
                 qPrintable(summary(wiz)));
        click(wiz, "btnExit");
        drove = true;
    });
    p.runWizard(QStringLiteral("ActionWizIE"));
    QVERIFY(drove);
    QCOMPARE(responder.seen, QStringList());
    QCOMPARE(Messages::texts().size(), 1);
    QVERIFY2(Messages::texts().first().startsWith(QStringLiteral("The import stopped: the file is not readable XML")),
             qPrintable(Messages::texts().first()));
    // Every count and the sequence are unchanged: not even the first assessment was written.
    QCOMPARE(exdb::counts(p.path), before);
}

// wizardTestMain runs the TestEIWizard slots in place of QTEST_MAIN.
int main(int argc, char *argv[])
{
    return wizardTestMain<TestEIWizard>(argc, argv);
}
#include "tst_eiwizard.moc"
