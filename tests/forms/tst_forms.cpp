// The statutory forms and the accident report over real datasets: rendered from a sample
// database with a fully answered accident added, and read back from the PDF.
#include "CatalogueDb.h"
#include "PdfText.h"
#include "RunTool.h"

#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using catalogue::day;

namespace {

// Paragraphs enough for the description to run over a page.
QStringList paragraphs()
{
    QStringList out;
    // Two-digit zero padding gives "Para01" to "Para90", so the first six characters of every
    // paragraph are distinct. This lets the tests count each paragraph by its prefix without
    // "Para1" also matching "Para10".
    for (int i = 1; i <= 90; ++i)
        out << QStringLiteral("Para%1 the load shifted and the operator stepped back.").arg(i, 2, 10, QChar(u'0'));
    return out;
}

// Accident 2: every question answered, nobody injured, no actions, a description over a page.
QStringList secondAccident()
{
    // One INSERT whose %1 becomes the 90 paragraphs joined by newlines. The tests render it as
    // record 2, next to record 1 of the sample database. The repeated spaces in the author's name
    // and the trailing space in the yes/no answer are expected back with single spaces and no
    // trailing blank, because the read-back lines are simplified.
    return {QStringLiteral(
                "INSERT INTO ACCIDENT (AUTHOR_NAME, AUTHOR_JOB_TITLE, AUTHOR_TEL_NBR, NAME_OF_ORG, ORG_ADDR, "
                "WHAT_DOES_ORG_DO, INCIDENT_DATE, INCIDENT_TIME, DID_INCIDENT_HAPPEN_AT_ORG_ADDR, "
                "WHERE_DID_INCIDENT_HAPPEN, INCIDENT_ADDR, LOCAL_AUTHORITY, WHICH_DEPARTMENT, WHAT_HAPPENED, "
                "DANGEROUS_OCCURRENCE_NBR, HEIGHT_OF_FALL, DESCRIBE_WHAT_HAPPENED, RIDDOR_REPORTABLE, REPORT_DATE, "
                "HSE_REFERENCE) "
                "VALUES ('Tom   Baker', 'Warehouse Supervisor', '023 9281 4421', 'Harbour Engineering Ltd', "
                "'Unit 4, Quayside Road\nEastfield\nPortsmouth PO3 5TR', 'Marine engineering and steel fabrication', "
                "DATE '2008-03-05', TIME '07:45:00', 'No ', 'Elsewhere in your organisation', "
                "'Berth 7, Albert Johnson Quay\nPortsmouth', 'Portsmouth City Council', 'Warehouse', "
                "'Fell from a height', 'DO-17', '2.5 metres', '%1', 'Yes', DATE '2008-03-07', 'RIDDOR-2008-0417')")
                .arg(paragraphs().join(u'\n'))};
}

// Three actions of one record, numbered after every action there is.
QStringList threeActions(const QString &column, const QString &type, int record)
{
    // The three entries are used in order, one per action, so action i gets categories[i - 1].
    const QStringList categories{"Housekeeping", "Procedure", "Training"};
    QStringList sql;
    // The arg calls fill the placeholders in order: column and category go into %1 and %2. Then i
    // goes into both %3 occurrences, then the record type into %4 and the record key into %5. For
    // i = 2 this gives category Procedure, "Follow-up 2 of the record" and completion date
    // 2008-04-02.
    for (int i = 1; i <= 3; ++i)
        sql << QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, PRIORITY, "
                              "COMPLETE_BY_DATE, OWNER_NAME, STATUS, STATUS_DATE, ASSOCIATED_RECORD_TYPE, %1) "
                              "VALUES ('%2', 'Follow-up %3 of the record', 'Low', DATE '2008-04-0%3', "
                              "'Tom   Baker', 'Not Started', CURRENT_DATE, '%4', %5)")
                   .arg(column, categories.at(i - 1))
                   .arg(i)
                   .arg(type)
                   .arg(record);
    return sql;
}

// The first item of expected that is missing from lines, searching on from the previous one.
QString firstOutOfOrder(const QStringList &lines, const QStringList &expected)
{
    int at = 0;
    for (const QString &e : expected) {
        while (at < lines.size() && !lines.at(at).contains(e))
            ++at;
        // The scan ran off the end, so this item is missing or comes too early; it is returned as
        // the failure.
        if (at == lines.size()) return e;
        // Steps past the matched line, so two expected items can never be satisfied by the same
        // line.
        ++at;
    }
    // An empty result means every expected item was found in order.
    return {};
}

// The lines of one page, each simplified.
QStringList pageLines(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    // -f and -l are both the page number, so only that page is extracted; -layout keeps columns on
    // shared lines, and "-" sends the text to standard output.
    const QString text = pdftext::run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
    QStringList out;
    for (const QString &l : text.split(u'\n'))
        if (!l.trimmed().isEmpty()) out << l.simplified();
    return out;
}

// Dotted caption that the expected signature and date lines start with; the tests append a space
// and then the value that should follow the dots on the same simplified line.
const QString signature = QStringLiteral("Signature ....................................................");
// Same as signature, for the date caption under the signature.
const QString dateLine = QStringLiteral("Date ..............................................................");

} // namespace

// Renders each report to a PDF in a temporary folder and checks the text, page frame and word
// boxes read back from it. All of this runs against one sample database that is shared by every
// test function.
class TstForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Sample database file, created once in initTestCase and deleted in cleanupTestCase; execute
    // changes it between renders.
    QString m_path;
    // Data module attached to m_path; the report module holds a reference to it, so it must
    // outlive m_rm.
    std::unique_ptr<TDMod> m_dm;
    std::unique_ptr<TRMod> m_rm;
    // Render counter added to each PDF name, so two renders of the same report and key, such as
    // before and after adding actions, write separate files.
    int m_files = 0;

    // Renders the report for one record, as its editor would print it: the record current in the
    // report's datasets, read again from the database.
    QString render(const QString &report, int key, int *pages = nullptr)
    {
        // Closing every dataset first makes the report reopen them, so rows added or deleted
        // through execute since the last render are read again.
        if (!m_dm->closeAllDataSets()) return QString();
        m_rm->openDatasetsFor(report);
        Dataset *main = m_rm->mainDataset(report);
        // The record is made current by the report's own key field; a missing main dataset or an
        // unknown key yields an empty path, which the tests check.
        if (!main || !main->locate(TRMod::entry(report)->keyField, key)) return {};
        // Example: the third render overall, of ppReportAcc for key 2, writes
        // "ppReportAcc-2-3.pdf".
        const QString pdf = m_dir.filePath(QStringLiteral("%1-%2-%3.pdf").arg(report).arg(key).arg(++m_files));
        const auto rendered = m_rm->renderPdf(report, pdf);
        // The page count is written only when rendering succeeded and the caller asked for it;
        // otherwise the caller's variable keeps its value.
        if (rendered && pages) *pages = rendered->pages;
        return rendered ? pdf : QString();
    }

    // Runs the statements against the database file; render picks up the change because it closes
    // and reopens every dataset.
    void execute(const QStringList &sql) { shelldb::Sql(m_path).execAll(sql); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Copies the sample database with accident 2 added, so every test sees two accidents:
        // record 1 from the sample and the fully answered record 2.
        m_path = catalogue::demoFile(secondAccident());
        m_dm = std::make_unique<TDMod>();
        m_dm->attach(m_path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
        // Built on the data module by reference, which is why cleanupTestCase resets it before
        // m_dm.
        m_rm = std::make_unique<TRMod>(*m_dm);
    }

    void cleanupTestCase()
    {
        // Report module first, since it refers to the data module released on the next line.
        m_rm.reset();
        m_dm.reset();
        QFile::remove(m_path);
    }

    // Runs before each test function, so a script or log left in Messages by one test does not
    // carry over to the next.
    void init()
    {
        Messages::resetScript();
        Messages::clearLog();
    }

    // The report module knows the forms as record reports without any window adding them.
    void catalogueKnowsTheForms()
    {
        struct Form
        {
            const char *name;
            Workspace::Code workspace;
            const char *key;
        };
        // Both accident forms are keyed by ACCIDENT_NBR in the accident workspace; the disease
        // form is keyed by COD_NBR in the disease workspace.
        for (const Form &f : {Form{"ppReportF2508", Workspace::AccidentReports, "ACCIDENT_NBR"},
                              Form{"ppReportAcc", Workspace::AccidentReports, "ACCIDENT_NBR"},
                              Form{"ppReportCOD", Workspace::DiseaseReports, "COD_NBR"}}) {
            const char *name = f.name;
            const Workspace::Code workspace = f.workspace;
            const char *key = f.key;
            QVERIFY2(TRMod::hasReport(name), name);
            // The list flag must be false, which marks each of them as a report on one record
            // rather than a list.
            QVERIFY(!TRMod::entry(name)->list);
            QCOMPARE(TRMod::entry(name)->workspace, workspace);
            QCOMPARE(TRMod::entry(name)->keyField, QString(key));
        }
    }

    void sectionsAndCaptionsInOrder_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");

        // Lines shared by both accident reports. A stored date of 2008-03-05 must print as "05
        // March 2008" and 07:45:00 as "07:45". The multi-line address prints its second line on a
        // line of its own, and a caption too long for its column wraps, leaving "did the incident
        // happen:" on the next line.
        const QStringList incident{"On what date did the incident happen: 05 March 2008",
                                   "At what time did the incident happen: 07:45",
                                   "Did the incident happen at the above address: No",
                                   "Where did the incident happen: Elsewhere in your organisation",
                                   "Incident address: Berth 7, Albert Johnson Quay",
                                   "Portsmouth",
                                   "Name of local authority: Portsmouth City Council",
                                   "In which department, or where on the premises, Warehouse",
                                   "did the incident happen:"};
        // Only the first and last paragraphs are listed, because the firstOutOfOrder check only
        // needs the description to start and end in order. "Our Reference No." shows the key of
        // the rendered record.
        QStringList f2508{"F2508: Report on an injury or dangerous occurrence Our Reference No. 2",
                          "Part A - About you and the organisation",
                          "What is your full name: Tom Baker",
                          "What is you job title: Warehouse Supervisor",
                          "What is your telephone number: 023 9281 4421",
                          "What is the name of your organisation: Harbour Engineering Ltd",
                          "What is its name and address: Unit 4, Quayside Road",
                          "Eastfield",
                          "Portsmouth PO3 5TR",
                          "What type of work does the organisation do: Marine engineering and steel fabrication",
                          "Part B - About the incident"};
        f2508 << incident
              << QStringList{"Parts C & D - About the injured persons and injuries",
                             "Part E - About the kind of accident",
                             "What happened: Fell from a height",
                             "If a fall how high was it: 2.5 metres",
                             "Part F - Dangerous occurrences",
                             "Dangerous occurrence number: DO-17",
                             "Part G - Describe what happened",
                             "Para01",
                             "Para90",
                             "Part H - Your signature",
                             signature + " Tom Baker",
                             dateLine + " 07 March 2008",
                             "For official use",
                             "Client number Location number Event number",
                             "INV REP Y N"};
        QTest::newRow("F2508") << "ppReportF2508" << 2 << "F2508: Report on an injury or dangerous occurrence"
                               << "F2508" << f2508 << QStringList{"Part C - About the injured person", "Associated"};

        QStringList acc{"Accident Report Accident No. 2", "About the incident"};
        acc << incident
            << QStringList{"About the injured persons and injuries",
                           "About the kind of accident",
                           "What happened: Fell from a height",
                           "If a fall how high was it: 2.5 metres",
                           "Dangerous occurrences",
                           "Dangerous occurrence number: DO-17",
                           "What happened",
                           "Para01",
                           "Para90",
                           "About the report",
                           "Report date: 07 March 2008",
                           "HSE reference: RIDDOR-2008-0417"};
        QTest::newRow("accident report") << "ppReportAcc" << 2 << "Accident Report"
                                         << "F2508" << acc
                                         << QStringList{"Part A",
                                                        "What is your full name",
                                                        "About the injured person ",
                                                        "About the Treatment",
                                                        "Signature",
                                                        "For official use",
                                                        "Associated"};

        // The disease form is rendered for record 1 of the sample database, and its PDF subject is
        // expected to be empty.
        QTest::newRow("F2508A") << "ppReportCOD" << 1 << "F2508A: Report of a case of disease"
                                << ""
                                << QStringList{"F2508A: Report of a case of disease Our Reference No. 1",
                                               "Part A - About you and the organisation",
                                               "What is your full name: Sarah Jane Collins",
                                               "What is you job title: Health and Safety Manager",
                                               "What is your telephone number: 023 9281 4400",
                                               "What is the name of your organisation: Harbour Engineering Ltd",
                                               "What is its name and address: Unit 4, Quayside Road, Eastfield",
                                               "Does the affected person usually work at this Yes",
                                               "address:",
                                               "Where do they normally work:",
                                               "What type of work does the organisation do: Marine engineering",
                                               "Part B - About the affected person",
                                               "Their full name is: David Hughes",
                                               "Their date of birth is: 02 Sep 1968",
                                               "Their job title is: Workshop Supervisor",
                                               "They are: Male",
                                               "The affected person is: one of your employees",
                                               "Details:",
                                               "Part C - The disease you are reporting",
                                               "Details of the disease: Hand-arm vibration syndrome",
                                               "Doctor's statement date: " + day(-25),
                                               "Doctor's name and address: Dr A. Shah, Quayside Medical Practice",
                                               "Part D - Describe the work that led to the disease",
                                               "Grinding and chipping of welds",
                                               "Part E - Your signature",
                                               signature + " Sarah Jane Collins",
                                               dateLine + " " + day(-20, "dd MMMM yyyy"),
                                               "For official use",
                                               "Client number Location number Event number"}
                                << QStringList{"Associated Actions"};
    }

    void sectionsAndCaptionsInOrder()
    {
        QFETCH(QString, report);
        QFETCH(int, key);
        QFETCH(QString, title);
        QFETCH(QString, subject);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        int pages = 0;
        const QString pdf = render(report, key, &pages);
        QVERIFY(!pdf.isEmpty());
        // The page size and the Title and Subject fields come from the PDF's metadata, not from
        // the page text.
        QCOMPARE(pdftext::info(pdf, "Page size"), QString("595 x 842 pts (A4)"));
        QCOMPARE(pdftext::info(pdf, "Title"), title);
        QCOMPARE(pdftext::info(pdf, "Subject"), subject);

        const QStringList lines = pdftext::lines(pdf);
        const QString missing = firstOutOfOrder(lines, expected);
        // On failure the message names the item that broke the order and prints every line, so the
        // layout can be inspected.
        QVERIFY2(missing.isEmpty(), qPrintable("out of order or missing: " + missing + "\n" + lines.join('\n')));
        for (const QString &a : absent)
            QVERIFY2(!lines.join('\n').contains(a), qPrintable(a));
        // The frame on every page: the product title, the organisation and the page count.
        const QString all = pdftext::page(pdf);
        // The product title appears exactly once per page, so a page without the frame, or with
        // two, changes the count.
        QCOMPARE(all.count("Corvane 2008"), pages);
        for (int p = 1; p <= pages; ++p)
            QVERIFY(pdftext::page(pdf, p).contains(
                QStringLiteral("Harbour Engineering Ltd Page %1 of %2").arg(p).arg(pages)));
    }

    // The description runs over a page; what follows it starts below its last line.
    void longDescriptionPushesTheNextSectionDown_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("next");
        QTest::newRow("F2508") << "ppReportF2508"
                               << "Part G - Describe what happened"
                               << "Part H - Your signature";
        QTest::newRow("accident report") << "ppReportAcc"
                                         << "What happened"
                                         << "Associated Actions";
    }

    void longDescriptionPushesTheNextSectionDown()
    {
        QFETCH(QString, report);
        QFETCH(QString, box);
        QFETCH(QString, next);
        // Only the accident report gets three actions, so that its following section, "Associated
        // Actions", exists to be found.
        if (report == "ppReportAcc") execute(threeActions("ACCIDENT_NBR", "AR", 2));
        int pages = 0;
        const QString pdf = render(report, 2, &pages);
        QVERIFY(!pdf.isEmpty());
        const auto words = pdftext::words(pdf);
        const auto *first = pdftext::find(words, "Para01");
        const auto *last = pdftext::find(words, "Para90");
        QVERIFY(first && last);
        // Proves the description really spans a page break; without it the test below would pass
        // trivially.
        QVERIFY2(last->page > first->page, "the description should run over a page");
        // Word boxes hold single words, so only the heading's first word is searched for, for
        // example "Part" from "Part H - Your signature".
        const QString nextWord = next.section(' ', 0, 0);
        const pdftext::Word *following = nullptr;
        // Keeps the last such word after the final paragraph, taking a larger y as lower on the
        // page, so a "Part" heading printed before the description cannot count.
        for (const auto &w : words)
            if (w.text == nextWord && (w.page > last->page || (w.page == last->page && w.yMin > last->yMax)))
                following = &w;
        QVERIFY2(following, qPrintable(next + " not after the description"));
        // The accident report starts its actions on a new page after the description; the F2508
        // continues with the signature part on the description's last page.
        QCOMPARE(following->page, report == "ppReportAcc" ? last->page + 1 : last->page);
        // Every paragraph once, none lost at the page break.
        const QString all = pdftext::page(pdf);
        for (const QString &p : paragraphs())
            QCOMPARE(all.count(p.left(6)), 1);
        // The box caption must be a whole line exactly once, so it is not repeated at the top of
        // the continuation page.
        QCOMPARE(pdftext::lines(pdf).filter(QRegularExpression("^" + box + "$")).size(), 1);
        // Removes the actions so later tests see accident 2 without any.
        if (report == "ppReportAcc") execute({"DELETE FROM ACTION_LIST WHERE ACCIDENT_NBR = 2"});
    }

    // Two injured persons, each on a page of their own; only the first had first aid.
    void injuredPersons_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("personHeading");
        QTest::addColumn<QString>("after");
        QTest::newRow("F2508") << "ppReportF2508"
                               << "Part C - About the injured person"
                               << "Part E - About the kind of accident";
        QTest::newRow("accident report") << "ppReportAcc"
                                         << "About the injured person"
                                         << "About the kind of accident";
    }

    void injuredPersons()
    {
        QFETCH(QString, report);
        QFETCH(QString, personHeading);
        QFETCH(QString, after);
        // Record 1 of the sample database has two injured persons, one on each of the first two
        // pages.
        const QString pdf = render(report, 1);
        QVERIFY(!pdf.isEmpty());
        const bool acc = report == "ppReportAcc";
        const QStringList first = pageLines(pdf, 1);
        const QStringList second = pageLines(pdf, 2);
        QStringList expectFirst{personHeading,
                                "Their full name is: Helen Marsh",
                                "Their home address and postcode is: 7 Mill Lane, Fareham, PO16 4IJ",
                                "They are: 32 Years of age",
                                "They are: Female",
                                "The injury was: A major injury or condition",
                                "Did the injured person: become unconcious: No",
                                "need resuscitation: No",
                                "remain in hospital for more than 24 hours: No"};
        // Only the accident report has a treatment block, filled for the first person.
        if (acc)
            expectFirst << QStringList{"About the Treatment",
                                       "First Aid Treatment No. 1",
                                       "Treatment: Burn cooled under running water",
                                       "Care Provider: Sarah Jane Collins",
                                       "Ambulance Required: No",
                                       "Name and Address of Hospital:"};
        QString missing = firstOutOfOrder(first, expectFirst);
        QVERIFY2(missing.isEmpty(), qPrintable(missing + "\n" + first.join('\n')));
        // The second person's name must not appear on the first page at all.
        QVERIFY(!first.join('\n').contains("Gary"));

        QStringList expectSecond{personHeading, "Their full name is: Gary Nolan", "They are: 45 Years of age",
                                 "The injured person is: employed by someone else"};
        if (acc) {
            // No first aid: the captions, with nothing after them.
            for (const char *caption : {"First Aid Treatment No.", "Treatment:", "Care Provider:",
                                        "Ambulance Required:", "Name and Address of Hospital:"})
                QVERIFY2(second.contains(caption), caption);
            expectSecond << "About the Treatment"
                         << "First Aid Treatment No.";
        }
        expectSecond << after;
        missing = firstOutOfOrder(second, expectSecond);
        QVERIFY2(missing.isEmpty(), qPrintable(missing + "\n" + second.join('\n')));
        // Exactly one heading per person in the whole document.
        QCOMPARE(pdftext::lines(pdf).filter(QRegularExpression("^" + personHeading + "$")).size(), 2);
    }

    // An accident without injured persons keeps the heading of the block and nothing under it.
    void noInjuredPersons()
    {
        const QString pdf = render("ppReportF2508", 2);
        const QStringList lines = pdftext::lines(pdf);
        const int heading = lines.indexOf("Parts C & D - About the injured persons and injuries");
        // The heading must be found and must not be the first line, so the page frame comes before
        // it.
        QVERIFY(heading > 0);
        // The line directly after the heading is the next part, so nothing was printed for the
        // empty block.
        QCOMPARE(lines.value(heading + 1), QString("Part E - About the kind of accident"));
    }

    // No actions print nothing, not even an empty page; three print on a page after the form.
    void actions_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::newRow("accident report") << "ppReportAcc" << 2 << "ACCIDENT_NBR"
                                         << "AR";
        QTest::newRow("F2508A") << "ppReportCOD" << 1 << "COD_NBR"
                                << "COD";
    }

    void actions()
    {
        QFETCH(QString, report);
        QFETCH(int, key);
        QFETCH(QString, column);
        QFETCH(QString, type);
        int before = 0;
        // The first render, with no actions, sets the page count that the render with actions is
        // compared against.
        const QString none = render(report, key, &before);
        QVERIFY(!none.isEmpty());
        QVERIFY(!pdftext::page(none).contains("Associated Actions"));
        QVERIFY(!pdftext::page(none).contains("Follow-up"));
        // The final page of the plain render ends with the form's own last content: the
        // description's last paragraph, or the official-use box.
        QVERIFY(pdftext::page(none, before).contains(report == "ppReportAcc" ? "Para90" : "For official use"));

        execute(threeActions(column, type, key));
        int after = 0;
        const QString three = render(report, key, &after);
        // The actions are deleted straight after rendering, before any check can fail and return,
        // so they never remain for later tests.
        execute({QStringLiteral("DELETE FROM ACTION_LIST WHERE %1 = %2").arg(column).arg(key)});
        // Three actions add exactly one page.
        QCOMPARE(after, before + 1);
        const QStringList last = pageLines(three, after);
        // The newest first, each in two lines.
        const QStringList expected{
            "Associated Actions",           "Action No. Category/Description Priority/Status To be completed/Owner",
            "Training Low 03 Apr 2008",     "Follow-up 3 of the record Not Started Tom Baker",
            "Procedure Low 02 Apr 2008",    "Follow-up 2 of the record Not Started Tom Baker",
            "Housekeeping Low 01 Apr 2008", "Follow-up 1 of the record Not Started Tom Baker"};
        const QString missing = firstOutOfOrder(last, expected);
        QVERIFY2(missing.isEmpty(), qPrintable(missing + "\n" + last.join('\n')));
        QCOMPARE(last.filter("Follow-up").size(), 3);
        // The actions page still carries the frame, whose product title is its first line.
        QVERIFY(last.first().startsWith("Corvane 2008"));
        QCOMPARE(pdftext::page(three).count("Associated Actions"), 1);
    }

    // Nothing overlaps, nothing is cut short, nothing runs off the printable area.
    void nothingOverlapsOrIsClipped_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("key");
        // Both records for both accident reports, plus the disease form, so the layouts with and
        // without injured persons, treatment and the long description are all covered.
        QTest::newRow("F2508 two persons") << "ppReportF2508" << 1;
        QTest::newRow("F2508 all answered") << "ppReportF2508" << 2;
        QTest::newRow("accident report two persons") << "ppReportAcc" << 1;
        QTest::newRow("accident report all answered") << "ppReportAcc" << 2;
        QTest::newRow("F2508A") << "ppReportCOD" << 1;
    }

    void nothingOverlapsOrIsClipped()
    {
        QFETCH(QString, report);
        QFETCH(int, key);
        const QString pdf = render(report, key);
        QVERIFY(!pdf.isEmpty());
        // U+2026 is the horizontal ellipsis, which would mean a text was shortened to fit.
        QVERIFY(!pdftext::page(pdf).contains(QChar(0x2026)));
        const auto words = pdftext::words(pdf);
        // A 6.35 mm margin in points: 6.35 × 72 / 25.4 = 18, minus a 0.5 pt tolerance gives 17.5.
        const double margin = 6.35 * 72 / 25.4 - 0.5;
        for (size_t i = 0; i < words.size(); ++i) {
            const auto &a = words[i];
            // 595 × 842 points is the A4 page checked by the earlier test.
            QVERIFY2(a.xMin >= margin && a.xMax <= 595 - margin && a.yMin >= margin && a.yMax <= 842 - margin,
                     qPrintable(a.text));
            // Every pair of words on the same page is compared once.
            for (size_t j = i + 1; j < words.size(); ++j) {
                const auto &b = words[j];
                if (a.page != b.page) continue;
                // Two boxes overlap only if they share more than 0.5 pt in both directions. For
                // example, a.xMax = 100 and b.xMin = 99.6 do not overlap, since 99.6 is not below
                // 99.5.
                const bool overlap =
                    a.xMin < b.xMax - 0.5 && b.xMin < a.xMax - 0.5 && a.yMin < b.yMax - 0.5 && b.yMin < a.yMax - 0.5;
                QVERIFY2(!overlap,
                         qPrintable(QStringLiteral("%1 overlaps %2 on page %3").arg(a.text, b.text).arg(a.page)));
            }
        }
    }

    // Headless, as a scheduled job prints them: no display and no platform named.
    void crvadminPrintsTheRecord_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("texts");
        // The record number is a string because it goes onto the tool's command line unchanged.
        QTest::newRow("F2508 of the older accident")
            << "ppReportF2508"
            << "1"
            << QStringList{"Our Reference No. 1", "Their full name is: Helen Marsh", "Their full name is: Gary Nolan"};
        QTest::newRow("accident report") << "ppReportAcc"
                                         << "1"
                                         << QStringList{"Accident No. 1", "First Aid Treatment No. 1",
                                                        "Associated Actions", "Fit edge stops to the cutting table"};
        QTest::newRow("F2508A") << "ppReportCOD"
                                << "1" << QStringList{"Our Reference No. 1", "Their full name is: David Hughes"};
    }

    void crvadminPrintsTheRecord()
    {
        QFETCH(QString, report);
        QFETCH(QString, record);
        QFETCH(QStringList, texts);
        // Its own file: the embedded engine opens a database for one process at a time.
        const QString db = catalogue::demoFile(secondAccident());
        // Written into the test's temporary folder, so it is removed with it.
        const QString pdf = m_dir.filePath(report + "-crvadmin.pdf");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A configuration folder inside the temporary folder, so no user settings are read or
        // written.
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        // These three removals leave no platform or display for the tool to find, as in a
        // scheduled job.
        env.remove("QT_QPA_PLATFORM");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        const auto r =
            testenv::runTool("crvadmin", {"report", report, "--db", db, "--out", pdf, "--record", record}, env);
        // The copy is removed before any check can return early.
        QFile::remove(db);
        QCOMPARE(r.exitCode, 0);
        const int pages = pdftext::pages(pdf);
        // The tool's output has to state the same page count the PDF has; ": 1 page" also matches
        // a plural such as ": 1 pages".
        QVERIFY2(r.out.contains(QStringLiteral(": %1 page").arg(pages)), qPrintable(r.out + r.err));
        const QString text = pdftext::page(pdf);
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t));
        // The newest accident is the first of the list; --record printed the older one.
        QVERIFY(!text.contains("Tom Baker"));
    }
};

// Creates the application object and runs every private slot as a test, with the data functions
// feeding their rows.
QTEST_MAIN(TstForms)
#include "tst_forms.moc"
