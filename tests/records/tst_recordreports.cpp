// The record reports printed from the editors, over a sample database: each report's sections
// read back from the PDF, a risk assessment over several pages, and crvadmin printing one record.
#include "CatalogueDb.h"
#include "PdfRules.h"
#include "ReportDb.h"
#include "RunTool.h"

#include "data/Messages.h"
#include "reports/ReportServices.h"
#include "reports/TRModRun.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using catalogue::day;

namespace {

// These are the strings pdftext::info returns for "Page size", width first, so each pair tells
// portrait from landscape: A4 is 595 by 842 points and letter 612 by 792, and swapping the two
// numbers turns the page.
const QString landscapeA4 = QStringLiteral("842 x 595 pts (A4)");
const QString portraitA4 = QStringLiteral("595 x 842 pts (A4)");
// Letter paper is used by the department and person rows, and its landscape form by the location
// rows; the other reports print on A4.
const QString letter = QStringLiteral("612 x 792 pts (letter)");
const QString letterLandscape = QStringLiteral("792 x 612 pts (letter)");

// Records the sample lacks: actions of a location and of a first aid treatment, a second next of
// kin, notes over two lines, and an assessment of twelve hazards with long descriptions.
QStringList seeds()
{
    // The statements run in this order on each copy of the sample. The sections rows expect the
    // location's action as No. 7 and the first aid treatment's as No. 8, so the two action inserts
    // keep their order. The owners are written with runs of spaces, yet the printed rows are
    // expected with single spaces. The block numbers the twelve hazards with LPAD, "Multi hazard
    // 01" to "Multi hazard 12". Only hazard 01 gets the reputation ratings Unlikely, Slight,
    // Negligible and Acceptable, and every hazard gets two protective equipment entries and one
    // party at risk.
    QStringList sql{
        "INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, COMPLETE_BY_DATE, OWNER_NAME, "
        "STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, LOCATION_NAME) VALUES ('Housekeeping', 'Clear the fire exit "
        "route', 'High', CURRENT_DATE + 7, 'David   Hughes', 'Not Started', CURRENT_DATE, 'LOC', 'Fabrication Bay')",
        "INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, COMPLETE_BY_DATE, OWNER_NAME, "
        "STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, FA_NBR) VALUES ('Training', 'Guillotine safety briefing', "
        "'Low', CURRENT_DATE + 14, 'Priya   Patel', 'In Progress', CURRENT_DATE, 'FA', 2)",
        "UPDATE PERSON SET NOK2_NAME = 'Anne Collins', NOK2_STREET = '3 Mill Road' WHERE FULL_NAME = 'Sarah Jane "
        "Collins'",
        "UPDATE LOCATION SET NOTES = 'Keep the roller door clear.' || ASCII_CHAR(10) || 'Report damage at once.' "
        "WHERE LOCATION_NAME = 'Fabrication Bay'",
        "INSERT INTO RISK_ASSESSMENT (RA_NBR, RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, "
        "LOCATION_NAME, STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE) VALUES (10, 'Task', 'Hull blasting', "
        "'Grit blasting of the hull in the dry dock.', 'Warehouse', 'Loading Dock', 'Draft', CURRENT_DATE, "
        "'Sarah Jane Collins', CURRENT_DATE)",
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE H VARCHAR(60); BEGIN WHILE (I <= 12) DO BEGIN "
        "  H = 'Multi hazard ' || LPAD(:I, 2, '0'); "
        "  INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES (:H); "
        "  INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, "
        "    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_REP, SEVERITY_REP, RISK_LEVEL_REP, REP, "
        "    CONTROL_MEASURE_REP, RESIDUAL_RISK_LEVEL_REP) VALUES (10, :H, 'High', 'Severe', 'Intolerable', "
        "    'Grit and dust thrown at high speed; noise; work in a confined space under the hull; heavy hoses.', "
        "    'Blast suits with air-fed helmets, exclusion zone around the dock, trained blasters only.', "
        "    'Moderate', IIF(:I = 1, 'Unlikely', 'Low'), IIF(:I = 1, 'Slight', 'Minor'), "
        "    IIF(:I = 1, 'Negligible', 'Trivial'), 'Dust on neighbouring property.', 'Sheeting around the dock.', "
        "    IIF(:I = 1, 'Acceptable', 'Trivial')); "
        "  INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (10, :H, 'Hard Hat'); "
        "  INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES (10, :H, 'Ear Defenders'); "
        "  INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES (10, :H, 'Employees'); "
        "  I = I + 1; END END",
    };
    return sql;
}

// Whether the parts occur in this order in the text; names the first one missing.
QString missingInOrder(const QString &text, const QStringList &parts)
{
    // The search restarts just past each match, so the parts must appear one after another without
    // overlapping. A part listed twice must occur twice: for text "a b a" and parts {"a", "a"},
    // the first is found at 0, from becomes 1, and the second is found at 4.
    qsizetype from = 0;
    for (const QString &p : parts) {
        const qsizetype at = text.indexOf(p, from);
        // The first part not found after the previous match is returned, so callers can print it.
        // A non-empty result means the order failed.
        if (at < 0) return p;
        from = at + p.size();
    }
    // An empty string means every part was found in order, and an empty parts list passes at once.
    return {};
}

} // namespace

// Qt Test runs initTestCase once, init before every slot, each _data slot to feed its namesake's
// rows, and cleanupTestCase at the end. All slots share the temporary directory and the two seeded
// databases.
class TstRecordReports : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened in this process for the whole run, so dataset positions and rows posted by one slot
    // remain for the slots after it; printsWhatTheEditorPosted leaves a protective equipment entry
    // on assessment 2.
    std::unique_ptr<catalogue::ReportDb> m_db;
    QString m_toolDb; // for crvadmin, which needs the file to itself

    // Every PDF is written inside the temporary directory, which QTemporaryDir removes when the
    // fixture is destroyed.
    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    // The record of the report made current in its list, as its editor has it, then printed.
    QString print(const QString &report, const QString &key, int *pages = nullptr)
    {
        // The report's workspace datasets are opened first so that mainDataset has an open list to
        // locate in.
        m_db->openFor(report);
        Dataset *main = m_db->rm->mainDataset(report);
        // An empty path stands for failure, whether the report has no main list or the key is not
        // found in its key column; callers test isEmpty.
        if (!main || !main->locate(TRMod::entry(report)->keyField, key)) return {};
        // The file is named by report and key, with spaces turned to underscores: "ppReportLoc"
        // and "Fabrication Bay" give "ppReportLoc-Fabrication_Bay.pdf". The key is copied because
        // replace changes its string in place.
        const QString file = pdf(report + QLatin1Char('-') + QString(key).replace(u' ', u'_'));
        const auto rendered = m_db->rm->renderPdf(report, file);
        // The page count is stored only when the render succeeded and the caller passed somewhere
        // to put it.
        if (rendered && pages) *pages = rendered->pages;
        return rendered ? file : QString();
    }

    // The tool runs as a child process with its config home inside the temporary directory and
    // without the test's QT_QPA_PLATFORM setting.
    testenv::ToolRun crvadmin(const QString &report, const QString &key, const QString &out)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.remove("QT_QPA_PLATFORM");
        return testenv::runTool("crvadmin", {"report", report, "--db", m_toolDb, "--out", out, "--record", key}, env);
    }

private slots:
    // Both copies are made with the same seeds, so the in-process reports and crvadmin see the
    // same extra records.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // demoFile is given the seed statements, and the ReportDb made from it serves every
        // in-process print.
        m_db = std::make_unique<catalogue::ReportDb>(catalogue::demoFile(seeds()));
        m_toolDb = catalogue::demoFile(seeds());
    }

    void cleanupTestCase()
    {
        // The in-process database is released before the crvadmin copy is deleted.
        m_db.reset();
        QFile::remove(m_toolDb);
    }

    // Clearing the log before each slot means the Messages::log().isEmpty() checks see only what
    // that slot raised.
    void init() { Messages::clearLog(); }

    // Known to the catalogue through the report library alone, as record reports of their workspace.
    void catalogued_data()
    {
        // Each row gives a report name, the workspace it must belong to and the title its
        // definition must carry.
        QTest::addColumn<QString>("report");
        QTest::addColumn<Workspace::Code>("workspace");
        QTest::addColumn<QString>("title");
        const QList<std::tuple<const char *, Workspace::Code, const char *>> rows{
            {"ppReportDep", Workspace::Departments, "Department"},
            {"ppReportLoc", Workspace::Locations, "Location"},
            {"ppReportPer", Workspace::Personnel, "Person"},
            {"ppReportEqpt", Workspace::Equipment, "Equipment"},
            {"ppReportRA", Workspace::RiskAssessments, "Risk Assessment"},
            {"ppReportFA", Workspace::FirstAidReports, "First Aid Treatment"},
            {"ppReportDSEAss", Workspace::DSEAssessments, "DSE Assessment"},
            {"ppReportET", Workspace::EquipmentTests, "Equipment Test"}};
        // The structured binding unpacks each tuple, and the report name doubles as the row's
        // name.
        for (const auto &[report, workspace, title] : rows)
            QTest::newRow(report) << QString(report) << workspace << QString(title);
    }

    // Each row checks that the report is in the catalogue, that its entry is not a list report,
    // that it belongs to the given workspace, and that its definition has the matching name and
    // title.
    void catalogued()
    {
        QFETCH(QString, report);
        QFETCH(Workspace::Code, workspace);
        QFETCH(QString, title);
        QVERIFY(TRMod::hasReport(report));
        const TRMod::CatalogueEntry *e = TRMod::entry(report);
        QVERIFY(e && !e->list);
        QCOMPARE(e->workspace, workspace);
        const reports::ReportDef def = TRMod::definition(report);
        QCOMPARE(def.name, report);
        QCOMPARE(def.title, title);
        // CurrentRow makes the report print only the row current in its main list, which is why
        // print locates the record before rendering.
        QCOMPARE(def.mainRange, reports::ReportPipeline::Range::CurrentRow);
        // Its main list is the one the workspace opens, and the record is found by the key column.
        m_db->openFor(report);
        Dataset *main = m_db->rm->mainDataset(report);
        QVERIFY(main && main->isOpen());
        QVERIFY(main->fieldIndex(e->keyField) >= 0);
    }

    // Each report's sections, top to bottom, with the values of the record current in its list.
    void sections_data()
    {
        // Paper is the expected "Page size" string. inOrder is checked with missingInOrder, and
        // every absent string must be missing from the whole text.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("absent");

        // The department's locations print with their telephone numbers, while locations of other
        // departments and any "Printed" stamp must not appear.
        QTest::newRow("department") << "ppReportDep"
                                    << "Workshop" << letter
                                    << QStringList{"Corvane 2008",
                                                   "Workshop",
                                                   "Department: Workshop",
                                                   "Address:",
                                                   "Quayside Road",
                                                   "Portsmouth",
                                                   "PO3 5TR",
                                                   "Telephone No.s 023 9281 4410",
                                                   "Fax No.",
                                                   "Email Addresses:",
                                                   "Web Site:",
                                                   "Notes:",
                                                   "Locations",
                                                   "Fabrication Bay 4411",
                                                   "Paint Shop 4412",
                                                   "Harbour Engineering Ltd",
                                                   "Page 1 of 1"}
                                    << QStringList{"Main Office", "Loading Dock", "Printed"};
        // "Location: Fabrication Bay" is listed twice because it must occur twice in order. The
        // seeded action, due day(7) like its CURRENT_DATE + 7, falls on the second page, and the
        // seeded assessment of another location must stay out.
        QTest::newRow("location")
            << "ppReportLoc"
            << "Fabrication Bay" << letterLandscape
            << QStringList{"Location: Fabrication Bay",
                           "Location: Fabrication Bay",
                           "Department: Workshop",
                           "Telephone No. 4411",
                           "How to get there:",
                           "Ground floor, through the roller door",
                           "Notes:",
                           "Keep the roller door clear.",
                           "Report damage at once.",
                           "Risk Assessments",
                           "No. Name",
                           "1 Welding and Cutting in the Fabrication Bay",
                           "Page 1 of 2",
                           "Associated Actions",
                           "Action No. Category Description Priority Status To be completed Owner",
                           "7 Housekeeping Clear the fire exit route High Not Started " + day(7) + " David Hughes",
                           "Page 2 of 2"}
            << QStringList{"Hull blasting"};
        // A location with no assessments or actions loses those two headings entirely rather than
        // printing them empty.
        QTest::newRow("location without assessments or actions")
            << "ppReportLoc"
            << "Paint Shop" << letterLandscape
            << QStringList{"Location: Paint Shop", "Department: Workshop", "Page 1 of 1"}
            << QStringList{"Risk Assessments", "Associated Actions"};
        // The second next of kin and its street come from the seed UPDATE, and this person has no
        // actions, so that section is absent.
        QTest::newRow("person") << "ppReportPer"
                                << "Sarah Jane Collins" << letter
                                << QStringList{"Person: Mrs Sarah Collins",
                                               "Employee No. E1001 Name: Mrs Sarah Jane Collins",
                                               "Appointment: Health and Safety Manager DOB: 14 Mar 1975",
                                               "Contact Details: t: 023 9200 1111 Address:",
                                               "m: 12 Elm Grove",
                                               "p:",
                                               "e: sarah.collins@harbour-eng.example Portsmouth",
                                               "PO4 1AB",
                                               "Next of Kin (1): Peter Collins Next of Kin (2): Anne Collins",
                                               "3 Mill Road",
                                               "Notes:",
                                               "Skill Qual Date Re-Qual Date",
                                               "First Aid at Work " + day(-1085) + " " + day(10),
                                               "Managing Safely Certificate " + day(-400),
                                               "Harbour Engineering Ltd Page 1 of 1"}
                                << QStringList{"Associated Actions", "Counterbalance Forklift"};
        // In this layout the action headings pair two fields with slashes, and each action takes
        // two printed lines: number, category, priority and date, then description, status and
        // owner.
        QTest::newRow("person's actions, two lines each")
            << "ppReportPer"
            << "Mark Anthony Reid" << letter
            << QStringList{"Person: Mr Mark Reid",
                           "Counterbalance Forklift",
                           "Page 1 of 2",
                           "Associated Actions",
                           "Action No. Category/Description Priority/Status To be completed/Owner",
                           "5 Training Medium " + day(-7),
                           "Book forklift refresher course Complete Sarah Jane Collins",
                           "Page 2 of 2"}
            << QStringList{};
        // Assessment 1 prints its legend, each hazard with its four rating rows and its equipment
        // and people lists side by side, then permits, the signature block and its action. Entries
        // belonging to assessment 2 must not leak in.
        QTest::newRow("risk assessment")
            << "ppReportRA"
            << "1" << landscapeA4
            << QStringList{"Risk Assessment: 1 Welding and Cutting in the Fabrication Bay",
                           "Risk Assessment No. 1 Type: Task",
                           "Name: Welding and Cutting in the Fabrication Bay",
                           "Scope: MIG and TIG welding and plasma cutting",
                           "Department: Workshop",
                           "Location: Fabrication Bay",
                           "Activity Frequency: Daily",
                           "Status: Completed",
                           "Status Date: " + day(-350),
                           "Author: Sarah Jane Collins",
                           "Last Review: " + day(-350) + " Next Review Due on: " + day(15),
                           "Reference: HE/RA/014",
                           "Hazards and Control Measures",
                           "Risk Level/Actions: Trivial - No Action required and no documentary records need to be "
                           "kept.",
                           "Tolerable - No additional controls required.",
                           "Moderate - Efforts must be made to reduce the risk, however the cost of prevention should "
                           "be carefully measured and limited.",
                           "Substantial - Activity must not be started until the risk is reduced.",
                           "Intolerable - Activity must not be started or continued until the risk has been reduced.",
                           "Hazard: Hot Work Likelihood Severity Risk Level Residual Risk",
                           "Harm to People: Burns from spatter",
                           "Control Measure: Welding screens around each bay",
                           "Medium Severe Substantial Tolerable",
                           "Asset Damage: Fire in combustible stock",
                           "Low Severe Moderate Tolerable",
                           "Environmental Effect:",
                           "Reputation:",
                           "Personal Protection and Safety Equipment to be used when dealing with Hazard People at "
                           "Risk from Hazard",
                           "Welding Helmet Employees",
                           "Leather Gauntlets Contractors",
                           "Safety Boots",
                           "Hazard: Welding Fumes",
                           "Harm to People: Breathing in welding fume.",
                           "High Moderate Substantial Moderate",
                           "Respirator Employees",
                           "Permits",
                           "Hot Work Permit",
                           "Procedure: Prepare and clamp the work",
                           "Notes:",
                           "I have read and fully understand the contents of this risk assessment.",
                           "Name: ....",
                           "Signed:....",
                           "Date: ....",
                           "Associated Actions",
                           "Action No. Category Description Priority Status To be completed Owner",
                           "1 Maintenance Replace fume extraction filters High In Progress " + day(-10) +
                               " David Hughes"}
            << QStringList{"Repaint pedestrian walkways", "Hi-Vis Vest"};
        // Treatment 2 is followed on a second page by the action seeded with FA_NBR 2, due day(14)
        // as in its CURRENT_DATE + 14. The person of treatment 1 must not appear.
        QTest::newRow("first aid")
            << "ppReportFA"
            << "2" << portraitA4
            << QStringList{"First Aid Treatment Treatment No. 2",
                           "Incident Date: " + day(-3) + " Time: 14:10",
                           "About the person receiving First Aid",
                           "Name: Priya Patel Employee No. E1003",
                           "Address: 88 Victoria Road, Portsmouth, PO5 2EF",
                           "Telephone No. 023 9200 3333",
                           "Age: 34",
                           "Gender: Female",
                           "Job Title: Office Administrator",
                           "Department: Office",
                           "Details of Injury and Treatment",
                           "Details of the Injury or Condition: Small cut to the finger from a paper guillotine.",
                           "Details of the Treatment: Cleaned and covered with a plaster.",
                           "Care Provider: Sarah Jane Collins",
                           "Ambulance required: No",
                           "Name and Address of Hospital:",
                           "Additional Information:",
                           "Related Accident No.",
                           "Page 1 of 2",
                           "Associated Actions",
                           "Action No. Category/Description Priority/Status To be completed/Owner",
                           "8 Training Low " + day(14),
                           "Guillotine safety briefing In Progress Priya Patel"}
            << QStringList{"Helen"};
        // Treatment 1 shows its related accident number and, having no actions, fits on one page.
        QTest::newRow("first aid of an accident, no actions")
            << "ppReportFA"
            << "1" << portraitA4
            << QStringList{"Treatment No. 1", "Name: Helen Marsh Employee No. E1005", "Related Accident No. 1",
                           "Page 1 of 1"}
            << QStringList{"Associated Actions"};
        // Dates in this report are passed to day in "dd/MM/yyyy" form, while the next assessment
        // date uses day's default form. The expected lines must match the printed text exactly.
        QTest::newRow("DSE assessment")
            << "ppReportDSEAss"
            << "1" << portraitA4
            << QStringList{"Corvane 2008 DSE Assessment",
                           "Assessment No. 1 User: Priya Patel Assessment Date: " + day(-350, "dd/MM/yyyy"),
                           "Equipment Id: PC-001",
                           "Location Details Office",
                           "Main Office",
                           "Desk 3",
                           "Assessor: Sarah Jane Collins",
                           "On-Line: No",
                           "Attended Training: Yes Training Date: " + day(-380, "dd/MM/yyyy"),
                           "Recieved Info: Yes",
                           "Documentation: H&S file, Office",
                           "Risk Status: Low",
                           "Next Assessment Date: " + day(15),
                           "Outstanding Problems: Yes",
                           "Problem Details Glare from the window behind the screen in the afternoon.",
                           "Notes:",
                           "Assessment Details:",
                           "Reference Question Answer Comments",
                           "DSE01 Are the characters on the screen clear, readable and free Yes",
                           "DSE02",
                           "DSE03 Is the chair stable, with an adjustable seat height and back Yes Check the gas lift",
                           "DSE04",
                           "DSE05 Is the screen free from glare and reflections from windows No Blinds to be fitted",
                           "Page 1 of 1"}
            << QStringList{"Associated Actions", "LT-002"};
        // PC-001 shows its single test and its DSE assessment with outstanding problems Yes. The
        // same assessor followed by "No" would mean the wrong row was printed.
        QTest::newRow("equipment") << "ppReportEqpt"
                                   << "PC-001" << landscapeA4
                                   << QStringList{"Equipment Identifier: PC-001",
                                                  "Serial No. DT7731-0042 Equipment Description: Desktop Computer",
                                                  "Location Details",
                                                  "Department: Office Location: Main Office Sub Location: Desk 3",
                                                  "Tests",
                                                  "Test Date Tester Result",
                                                  "1 " + day(-200, "dd/MM/yyyy") + " David Hughes Pass",
                                                  "Fail Details:",
                                                  "DSE Ass.",
                                                  "Date Assessor/User Outstanding Problems Risk Status Next Assessment",
                                                  "1 " + day(-350, "dd/MM/yyyy") + " Sarah Jane Collins Yes Low " +
                                                      day(15, "dd/MM/yyyy"),
                                                  "Priya Patel",
                                                  "Problem Details: Glare from the window",
                                                  "Page 1 of 1"}
                                   << QStringList{"Associated Actions", "LT-002", "Sarah Jane Collins No"};
        // WS-04 prints two tests, the failed one with its fault text, and puts its action on page
        // 2. It has no DSE assessment, so that section is left out.
        QTest::newRow("equipment that failed, with an action")
            << "ppReportEqpt"
            << "WS-04" << landscapeA4
            << QStringList{"Equipment Identifier: WS-04",
                           "Tests",
                           "3 " + day(-370, "dd/MM/yyyy") + " David Hughes Pass",
                           "Fail Details:",
                           "4 " + day(-5, "dd/MM/yyyy") + " David Hughes Fail",
                           "Fail Details: Earth lead insulation damaged near the clamp",
                           "Page 1 of 2",
                           "Associated Actions",
                           "4 Maintenance Repair welding set earth lead High On Hold " + day(-2) + " David Hughes",
                           "Page 2 of 2"}
            << QStringList{"DSE Ass."};
        // The test record takes the equipment's description, serial number and location from the
        // equipment it names.
        QTest::newRow("equipment test")
            << "ppReportET"
            << "4" << portraitA4
            << QStringList{"Corvane 2008 Equipment Test",
                           "Test No. 4 Equipment Id: WS-04 Welding Set Test Date: " + day(-5, "dd/MM/yyyy"),
                           "Equipment Description: Welding Set",
                           "Serial No. MIG350-2219",
                           "Location Details Workshop",
                           "Fabrication Bay",
                           "Bay 4",
                           "Tester: David Hughes",
                           "Documentation: Workshop maintenance file",
                           "Test Result: Fail",
                           "Fault Details: Earth lead insulation damaged near the clamp; set taken out of use.",
                           "Notes:",
                           "Page 1 of 1"}
            << QStringList{"Associated Actions", "PC-001"};
    }

    // A row passes only if the record is printed, on the expected paper, with every inOrder part
    // in sequence and no absent part anywhere, and with no message logged.
    void sections()
    {
        QFETCH(QString, report);
        QFETCH(QString, key);
        QFETCH(QString, paper);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        const QString file = print(report, key);
        // On failure the logged message texts are shown, since print itself returns only an empty
        // path.
        QVERIFY2(!file.isEmpty(), qPrintable(Messages::texts().join('\n')));
        QCOMPARE(pdftext::info(file, "Page size"), paper);
        const QString text = pdftext::page(file);
        const QString missing = missingInOrder(text, inOrder);
        QVERIFY2(missing.isEmpty(), qPrintable("not found in order: " + missing + "\n" + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a));
        // The organisation's name closes every page, a person's report included.
        const int pages = pdftext::pages(file);
        // pdftext::page with a page number reads one page, without one the whole document. Every
        // page must end with the organisation line and "Page p of n", counted against the PDF's
        // real page total.
        for (int p = 1; p <= pages; ++p)
            QVERIFY(pdftext::page(file, p).contains(
                QStringLiteral("Harbour Engineering Ltd Page %1 of %2").arg(p).arg(pages)));
        QVERIFY(Messages::log().isEmpty());
    }

    // The DSE answers: one rule under the headings, then one under each answer, every one across
    // all four columns, Comments included.
    void dseAnswerRulesCrossEveryColumn()
    {
        // The words' y grows down the page, so the bounds run from the bottom of the "Reference"
        // heading to the top of each of the five answers and then to the top of the footer's
        // "Page".
        const QString file = print(QStringLiteral("ppReportDSEAss"), QStringLiteral("1"));
        QVERIFY(!file.isEmpty());
        const auto words = pdftext::words(file);
        const auto *heading = pdftext::find(words, "Reference");
        const auto *comments = pdftext::find(words, "Comments");
        QVERIFY(heading && comments);
        QList<double> bounds{heading->yMax};
        for (const char *ref : {"DSE01", "DSE02", "DSE03", "DSE04", "DSE05"}) {
            const auto *w = pdftext::find(words, QLatin1String(ref));
            QVERIFY2(w, ref);
            bounds << w->yMin;
        }
        const auto *page = pdftext::find(words, "Page");
        QVERIFY(page);
        bounds << page->yMin;
        const auto rules = pdftext::rules(file, 1, m_dir.filePath("dse-answers"));
        // Seven bounds make six bands. Each band must hold exactly one rule, except the last (i +
        // 2 == bounds.size()), which also holds the footer's rule, and the first rule in each band
        // must reach the right edge of "Comments".
        for (int i = 0; i + 1 < bounds.size(); ++i) {
            QList<pdftext::Rule> between;
            for (const pdftext::Rule &r : rules)
                if (r.y > bounds.at(i) && r.y < bounds.at(i + 1)) between << r;
            // The page footer has a rule of its own below the last answer's.
            const int expected = i + 2 == bounds.size() ? 2 : 1;
            QVERIFY2(between.size() == expected, qPrintable(QStringLiteral("%1 rules above line %2")
                                                                 .arg(between.size())
                                                                 .arg(i + 1)));
            QVERIFY2(between.first().right >= comments->xMax,
                     qPrintable(QStringLiteral("rule %1 ends at %2").arg(i).arg(between.first().right)));
        }
    }

    // Twelve hazards run over several pages: the legend once, every hazard whole on its page with
    // its rows and lists, and the page count right from the first page.
    void riskAssessmentOverSeveralPages()
    {
        // renderPdf's own page count must equal the PDF's, and page 1 must already show that
        // total, so the total is known before the first page is drawn.
        int pages = 0;
        const QString file = print(QStringLiteral("ppReportRA"), QStringLiteral("10"), &pages);
        QVERIFY(!file.isEmpty());
        QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
        QCOMPARE(pdftext::pages(file), pages);
        QVERIFY(pdftext::page(file, 1).contains(QStringLiteral("Page 1 of %1").arg(pages)));
        const QString all = pdftext::page(file);
        // The section heading and the legend occur once across all pages, while the record header
        // and the "Printed: " stamp repeat on every page.
        QCOMPARE(all.count("Hazards and Control Measures"), 1);
        QCOMPARE(all.count("Trivial - No Action required"), 1);
        QCOMPARE(all.count("Risk Assessment: 10 Hull blasting"), pages);
        QCOMPARE(all.count("Printed: "), pages);
        for (int i = 1; i <= 12; ++i)
            QCOMPARE(all.count(QStringLiteral("Hazard: Multi hazard %1").arg(i, 2, 10, QLatin1Char('0'))), 1);
        // On every page the counts of reputation rows, "Hard Hat Employees" lines and "Ear
        // Defenders" entries equal that page's hazard count, so no hazard is split from its rows
        // or lists.
        for (int p = 1; p <= pages; ++p) {
            const QString page = pdftext::page(file, p);
            const qsizetype hazards = page.count("Hazard: Multi hazard");
            QCOMPARE(page.count("Reputation:"), hazards);
            QCOMPARE(page.count("Hard Hat Employees"), hazards);
            QCOMPARE(page.count("Ear Defenders"), hazards);
        }
        // Each hazard lists its own entries only.
        QCOMPARE(all.count("Employees"), 12);
        // The signature block closes the last page. Assessment 10 was seeded with no actions or
        // permits, so neither section prints.
        QVERIFY(pdftext::page(file, pages).contains("I have read and fully understand"));
        QVERIFY(!all.contains("Associated Actions"));
        QVERIFY(!all.contains("Permits"));
    }

    // The reputation row's ratings stand under their own column headings.
    void reputationRatingsUnderTheirHeadings()
    {
        // Assessment 10 is used because only its hazard 01 carries the ratings looked for, so each
        // value word is found once.
        const auto words = pdftext::words(print(QStringLiteral("ppReportRA"), QStringLiteral("10")));
        const auto *reputation = pdftext::find(words, "Reputation:");
        QVERIFY(reputation);
        // The lambda returns the centre x of the first matching heading word on the same page
        // above the reputation row, or -1 if none is found. "Level" matches the second word of the
        // Risk Level heading.
        auto column = [&](const QString &word) {
            for (const pdftext::Word &w : words)
                if (w.page == reputation->page && w.text == word && w.yMin < reputation->yMin)
                    return (w.xMin + w.xMax) / 2;
            return -1.0;
        };
        const QList<std::pair<QString, QString>> cells{
            {"Likelihood", "Unlikely"}, {"Severity", "Slight"}, {"Level", "Negligible"}, {"Residual", "Acceptable"}};
        // Each value must sit on the reputation row within 1 point vertically and be centred
        // within 12 points of its heading.
        for (const auto &[heading, value] : cells) {
            const auto *v = pdftext::find(words, value);
            QVERIFY2(v, qPrintable(value));
            QVERIFY(qAbs(v->yMin - reputation->yMin) < 1);
            QVERIFY2(qAbs((v->xMin + v->xMax) / 2 - column(heading)) < 12, qPrintable(heading));
        }
    }

    // Printing from the editor leaves its hazard where it was and re-reads no hazard's lists: the
    // protective equipment and people at risk of every hazard come from one reading each.
    void printingLeavesTheEditorsHazard()
    {
        // The editor's assessment and hazard are made current first, and the hazard's row is kept
        // so it can be compared after printing.
        m_db->openFor(QStringLiteral("ppReportRA"));
        TDMod &dm = *m_db->dm;
        QVERIFY(dm.pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 1));
        QVERIFY(dm.pFIBDataSetRAHaz->locate(QStringLiteral("HAZARD_DESCRIPTION"), QStringLiteral("Welding Fumes")));
        const int hazardRow = dm.pFIBDataSetRAHaz->currentRow();
        int reselects = 0;
        QList<QMetaObject::Connection> watched;
        // Every rowsReset on the hazard list or its detail lists counts as a re-read. The
        // connections are kept so they can be dropped right after the render, since the lambda
        // holds a reference to a local variable.
        for (Dataset *ds : {dm.pFIBDataSetRAHaz, dm.pFIBDataSetRAHazPPE, dm.pFIBDataSetRAHazPAR,
                            dm.pFIBDataSetNotRAHazPPE, dm.pFIBDataSetNotRAHazPAR, dm.pFIBDataSetRAHazActions})
            watched << connect(ds, &Dataset::rowsReset, this, [&reselects] { ++reselects; });
        const QString file = pdf(QStringLiteral("ra-from-editor"));
        QVERIFY(m_db->rm->renderPdf(QStringLiteral("ppReportRA"), file));
        for (const auto &c : watched)
            disconnect(c);
        QCOMPARE(reselects, 0);
        QCOMPARE(dm.pFIBDataSetRAHaz->currentRow(), hazardRow);
        // The protective equipment list still shows the editor's hazard's entry, so it still
        // follows the hazard left current.
        QCOMPARE(dm.pFIBDataSetRAHazPPE->value(QStringLiteral("PPE_DESCRIPTION")).toString(), QString("Respirator"));
        // Both hazards still print with their own lists in order, although no list was re-read
        // during the render.
        QVERIFY(missingInOrder(pdftext::page(file),
                               {"Hazard: Hot Work", "Contractors", "Hazard: Welding Fumes", "Respirator Employees"})
                    .isEmpty());
    }

    // What an editor has posted is what prints: a protective equipment entry added to a hazard.
    void printsWhatTheEditorPosted()
    {
        // The new entry is inserted into the protective equipment list of the current hazard,
        // Manual Handling on assessment 2, and posted but not otherwise saved before printing.
        m_db->openFor(QStringLiteral("ppReportRA"));
        TDMod &dm = *m_db->dm;
        QVERIFY(dm.pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 2));
        QVERIFY(dm.pFIBDataSetRAHaz->locate(QStringLiteral("HAZARD_DESCRIPTION"), QStringLiteral("Manual Handling")));
        dm.pFIBDataSetRAHazPPE->insert();
        dm.pFIBDataSetRAHazPPE->setValue(QStringLiteral("PPE_DESCRIPTION"), QStringLiteral("Hard Hat"));
        dm.pFIBDataSetRAHazPPE->post();
        const QString file = pdf(QStringLiteral("ra-posted"));
        QVERIFY(m_db->rm->renderPdf(QStringLiteral("ppReportRA"), file));
        const QString text = pdftext::page(file);
        // The posted entry must print between its hazard's heading and its procedure, exactly
        // once, and the other hazard's entry must stay under that hazard.
        QVERIFY2(missingInOrder(text, {"Hazard: Manual Handling", "Hard Hat", "Procedure:"}).isEmpty(),
                 qPrintable(text));
        QCOMPARE(text.count("Hard Hat"), 1);
        QVERIFY(missingInOrder(text, {"Hazard: Moving Vehicles", "Hi-Vis Vest", "Hazard: Manual Handling"}).isEmpty());
    }

    // The editor's Print: the print dialog, here answered with a PDF file, then the same report.
    void printsThroughThePrintDialog()
    {
        m_db->openFor(QStringLiteral("ppReportRA"));
        QVERIFY(m_db->dm->pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 1));
        const QString file = pdf(QStringLiteral("ra-printer"));
        reports::ReportServices &services = reports::ReportServices::instance();
        // The print dialog is replaced by a lambda that sends the printer to a PDF file and
        // returns true as if accepted. openFile becomes a no-op so nothing is opened after
        // printing.
        services.printDialog = [&file](QPrinter *printer, QWidget *) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return true;
        };
        services.openFile = [](const QString &) {};
        // The "Printer" destination goes through services.printDialog. Afterwards the dialog is
        // reset, while openFile stays a no-op.
        QVERIFY(RunReport(*m_db->rm, QStringLiteral("ppReportRA"), QStringLiteral("Printer")));
        services.printDialog = nullptr;
        // Printing through the dialog keeps the report's own landscape A4 page and the same hazard
        // lists as renderPdf.
        QCOMPARE(pdftext::info(file, "Page size"), landscapeA4);
        QVERIFY(missingInOrder(pdftext::page(file), {"Hazard: Hot Work", "Welding Helmet Employees",
                                                     "Hazard: Welding Fumes", "Respirator Employees"})
                    .isEmpty());
        QVERIFY(Messages::log().isEmpty());
    }

    // crvadmin prints the one record asked for, from a database no other program has open.
    void crvadminPrintsOneRecord_data()
    {
        // Each row names a report, the record's key and a text that only that record's printed
        // report is expected to contain.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("says");
        QTest::newRow("department") << "ppReportDep"
                                    << "Warehouse"
                                    << "Department: Warehouse";
        QTest::newRow("location") << "ppReportLoc"
                                  << "Fabrication Bay"
                                  << "Clear the fire exit route";
        QTest::newRow("person") << "ppReportPer"
                                << "Mark Anthony Reid"
                                << "Book forklift refresher course";
        QTest::newRow("equipment") << "ppReportEqpt"
                                   << "WS-04"
                                   << "Repair welding set earth lead";
        QTest::newRow("risk assessment") << "ppReportRA"
                                         << "2"
                                         << "Hazard: Moving Vehicles";
        QTest::newRow("first aid") << "ppReportFA"
                                   << "2"
                                   << "Guillotine safety briefing";
        QTest::newRow("DSE assessment") << "ppReportDSEAss"
                                        << "2"
                                        << "User: Sarah Jane Collins";
        QTest::newRow("equipment test") << "ppReportET"
                                        << "2"
                                        << "Equipment Id: FLT-01 Forklift Truck";
    }

    void crvadminPrintsOneRecord()
    {
        QFETCH(QString, report);
        QFETCH(QString, key);
        QFETCH(QString, says);
        const QString out = pdf("crvadmin-" + report);
        const testenv::ToolRun r = crvadmin(report, key, out);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        // The tool's output must name the output file and the page count read back from it. "page"
        // also matches "pages": for 2 pages, "<out>: 2 pages" contains "<out>: 2 page".
        QVERIFY2(r.out.contains(QStringLiteral("%1: %2 page").arg(out).arg(pdftext::pages(out))), qPrintable(r.out));
        QVERIFY2(pdftext::page(out).contains(says), qPrintable(pdftext::page(out)));
    }

    void crvadminRefusesAnUnknownRecord()
    {
        const QString out = pdf("crvadmin-none");
        // Assessment 99 is not in the seeded copy.
        const testenv::ToolRun r = crvadmin("ppReportRA", "99", out);
        // An unknown record ends with exit code 1 and an error naming the report, its key column
        // and the key, and no output file is left behind.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("ppReportRA has no record with RA_NBR 99"), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }
};

// QTEST_MAIN supplies main, creating the application and running the slots. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstRecordReports)
#include "tst_recordreports.moc"
