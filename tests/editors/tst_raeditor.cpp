// The risk assessment editor on copies of the sample database, driven offscreen; every question
// is answered through the message service.
#include "EditorTestKit.h"
#include "data/RecordRules.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorWindows.h"
#include "ui/editors/TFrmAction.h"
#include "ui/editors/ra/PickListPart.h"
#include "ui/editors/ra/RAHazardsPage.h"
#include "ui/editors/ra/RiskDimensionPage.h"
#include "ui/editors/ra/TFrmRA.h"
#include "ui/main/TFramePanel.h"
#include "ui/main/TFrmMain.h"
#include "ui/shell/TDModOther.h"
#include "ui/widgets/DatasetGrid.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Messages::Answer;
using editortest::doubleClickRow;

namespace {

// Calls fetchAll before counting, so the list is built only after the dataset has fetched all its
// rows, then reads one field per row as text in dataset order; an empty dataset gives an empty
// list. The tests compare these lists whole, so row order matters wherever they are not sorted
// first.
QStringList column(Dataset *ds, const QString &field)
{
    ds->fetchAll();
    QStringList out;
    const int f = ds->fieldIndex(field);
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->valueAt(r, f).toString();
    return out;
}

// Clears the selection first, so an empty list leaves nothing selected, which is how pickLists
// tests Add with no selection. Each row is selected whole through its column 0 index with the Rows
// flag, and the grid's current index is left unchanged.
void selectRows(DatasetGrid *grid, const QList<int> &rows)
{
    grid->selectionModel()->clearSelection();
    for (int r : rows)
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// What typing into the box does.
void type(DBEdit *edit, const QString &text)
{
    // The text is put in the box before the signal goes out, so any receiver that reads the box
    // sees the new value, including an empty one.
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

// The sample database is built once per run; each test works on its own copy from init, so data
// written by one test never reaches another. Every test must close the editors it opens, or
// cleanup fails.
class TstRAEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<editortest::SampleDatabase> m_sample;
    // Replaced in each init and released in cleanup, after the window checks. The accessors below
    // all read through it, so they are only valid between those two calls.
    std::unique_ptr<DmFixture> db;
    // Looked up by name in each init rather than written as fixed numbers; ra1 is the assessment
    // with hazards Hot Work and Welding Fumes, ra3 the one used for new hazards and pick lists.
    int ra1 = 0, ra3 = 0; // "Welding and Cutting in the Fabrication Bay", "Office Workstations"

    TDMod &dm() { return *db->dm; }
    Dataset *ra() { return dm().pFIBDataSetRA; }
    Dataset *haz() { return dm().pFIBDataSetRAHaz; }

    // Each check passed here receives the next modal window and ends by closing, cancelling or
    // accepting it.
    template <typename F> void onNextModal(F check) { editortest::onNextModal(this, check); }

    // Moves the assessment dataset to raNbr before the editor is built, because the editor is
    // constructed on the dataset's current row. A missing number stops the whole run through
    // qFatal rather than letting later checks fail on the wrong record. The tab is chosen before
    // show, so the window opens on it.
    std::unique_ptr<TFrmRA> editorOn(int raNbr, int tab = TFrmRA::DetailsTab)
    {
        if (!ra()->locate("RA_NBR", raNbr))
            qFatal("no assessment %d", raNbr);
        auto e = std::make_unique<TFrmRA>(dm());
        e->tabs()->setCurrentIndex(tab);
        e->show();
        return e;
    }

    // The required harm-to-people columns of a hazard row, as the user fills them.
    void fillHarmToPeople(TFrmRA &e, const QString &likelihood, const QString &severity)
    {
        // Dimension 0 is Harm to People, as shape checks. Likelihood and severity set the level,
        // so for example Low and Minor give Trivial; the text fields and the residual are the
        // other required columns, so a hazard filled this way can be saved.
        RiskDimensionPage *p = e.hazards()->dimension(0);
        p->likelihood()->chooseText(likelihood);
        p->severity()->chooseText(severity);
        p->harm()->setPlainText("Cuts");
        p->controlMeasure()->setPlainText("Gloves");
        p->residual()->chooseText("Trivial");
    }

private slots:
    // Built once and only copied afterwards, so the cost of creating the sample falls on the first
    // test alone.
    void initTestCase() { m_sample = std::make_unique<editortest::SampleDatabase>(); }
    void init()
    {
        db = m_sample->copy();
        // LIKE 'Welding%' matches the long name given beside ra1 without spelling it out.
        ra1 = db->scalar("SELECT RA_NBR FROM RISK_ASSESSMENT WHERE RA_NAME LIKE 'Welding%'").toInt();
        ra3 = db->scalar("SELECT RA_NBR FROM RISK_ASSESSMENT WHERE RA_NAME = 'Office Workstations'").toInt();
        // Opens the risk assessment workspace's datasets, so ra() and haz() hold rows before
        // editorOn locates one.
        dm().OpenWorkspaceDataSets(Workspace::RiskAssessments);
    }
    void cleanup()
    {
        // Drops any runner a test installed; the one in printAndPreview captures locals by
        // reference, which must not be called after that test returns.
        WindowTable::setReportRunner({});
        // Any editor left open by a test fails here, before the fixture it works on is released.
        QCOMPARE(WindowTable::openWindows(WindowTable::RiskAssessment), 0);
        QCOMPARE(WindowTable::openWindows(WindowTable::Action), 0);
        // Released only after the window checks, so an open editor never outlives its data module.
        db.reset();
    }
    void cleanupTestCase() { m_sample.reset(); }

    // Tabs in the positions the rules refer to, and the window's declaration.
    void shape()
    {
        auto e = editorOn(ra1);
        QStringList titles;
        for (int i = 0; i < e->tabs()->count(); ++i)
            titles << e->tabs()->tabText(i);
        // The top tab indices that TFrmRA::DetailsTab, HazardsTab, PermitsTab, ActionsTab and
        // NotesTab name in the other tests depend on this order; Details is index 0 and Properties
        // index 7.
        QCOMPARE(titles, (QStringList{"Risk Assessment Details", "Hazards and Control Measures", "Permits", "Procedure",
                                      "Actions", "Notes", "Attachments", "Properties"}));
        // The first four tabs are the risk dimensions that dimension(i) and frontDimension
        // address, 0 to 3; the hazard's own Actions and Attachments follow them.
        QTabWidget *dims = e->hazards()->dimensionTabs();
        titles.clear();
        for (int i = 0; i < dims->count(); ++i)
            titles << dims->tabText(i);
        QCOMPARE(titles, (QStringList{"Harm to People", "Asset Damage", "Environmental Effect", "Reputation", "Actions",
                                      "Attachments"}));
        QCOMPARE(e->windowTitle(), QString("Risk Assessment"));
        QCOMPARE(e->actions()->command()->toolTip(), QString("Create Action against Risk Assessment"));
        // The hazard actions have no toolbar command of their own.
        QVERIFY(e->toolBar()->actions().contains(e->actions()->command()));
        QVERIFY(!e->toolBar()->actions().contains(e->hazards()->actions()->command()));

        // The declaration ties the window kind to its class, its report and its dataset;
        // printAndPreview expects the same report name, ppReportRA, to reach the report runner.
        const WindowTable::WindowDecl *decl = WindowTable::byKind(WindowTable::RiskAssessment);
        QVERIFY(decl);
        QCOMPARE(decl->windowClass, QString("TFrmRA"));
        QCOMPARE(decl->report, QString("ppReportRA"));
        QCOMPARE(decl->dataset, QString("pFIBDataSetRA"));
    }

    // The rating rule, through the boxes of the dimension in front, on the hazard "Hot Work"
    // (harm to people Medium/Severe/Substantial with residual Tolerable; asset damage
    // Low/Severe/Moderate; environmental effect and reputation empty).
    void ratingRule_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QStringList>("choices"); // "L:" likelihood or "S:" severity, in order
        QTest::addColumn<QString>("level");        // RISK_LEVEL afterwards
        QTest::addColumn<bool>("explained");       // the level's explanation shows

        // The named rows below fix the order of both lists: Low, Medium, High and Minor, Moderate,
        // Severe. So levels[i][j] is the level for likelihood i and severity j, e.g. Medium by
        // Severe is levels[1][2], Substantial, and High by Minor is levels[2][0], Moderate.
        const QStringList l = RecordRules::likelihoods(), s = RecordRules::severities();
        const QString levels[3][3] = {{"Trivial", "Tolerable", "Moderate"},
                                      {"Tolerable", "Moderate", "Substantial"},
                                      {"Moderate", "Substantial", "Intolerable"}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                QTest::addRow("harm: %s x %s", qPrintable(l[i]), qPrintable(s[j]))
                    << 0 << QStringList{"L:" + l[i], "S:" + s[j]} << levels[i][j] << true;
        // High by Moderate would be Substantial; the later Minor changes it to Moderate, so the
        // level is worked out again on each change, not only when both boxes are first filled.
        QTest::newRow("harm: High x Moderate, then Minor")
            << 0 << QStringList{"L:High", "S:Moderate", "S:Minor"} << "Moderate" << true;
        // Only the likelihood is chosen: the stored asset damage severity Severe is used with it,
        // so Medium by Severe gives Substantial.
        QTest::newRow("asset damage: Medium x stored Severe") << 1 << QStringList{"L:Medium"} << "Substantial" << true;
        // Environmental effect starts empty, so both ratings come from these choices: High by
        // Severe, the corner of the table, Intolerable.
        QTest::newRow("environment: High x Severe") << 2 << QStringList{"L:High", "S:Severe"} << "Intolerable" << true;
        // A level needs both ratings: one set back to empty clears it, nothing is explained.
        QTest::newRow("environment: empty likelihood clears the level")
            << 2 << QStringList{"L:Low", "S:Moderate", "L:"} << "" << false;
        // Once the likelihood is emptied, a later severity change still yields no level.
        QTest::newRow("environment: empty likelihood, any severity")
            << 2 << QStringList{"L:Low", "S:Moderate", "L:", "S:Severe"} << "" << false;
        // Harm to people is stored as Medium by Severe; emptying the severity clears the stored
        // Substantial level.
        QTest::newRow("harm: stored rating, severity set back to empty") << 0 << QStringList{"S:"} << "" << false;
        // Reputation starts empty, so a likelihood alone leaves the level empty.
        QTest::newRow("reputation: likelihood without severity") << 3 << QStringList{"L:High"} << "" << false;
    }
    void ratingRule()
    {
        QFETCH(int, dimension);
        QFETCH(QStringList, choices);
        QFETCH(QString, level);
        QFETCH(bool, explained);
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        // The hazard page follows the hazard dataset's current row, so locating the row is what
        // puts Hot Work in the boxes.
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        e->hazards()->dimensionTabs()->setCurrentIndex(dimension);
        RiskDimensionPage *p = e->hazards()->dimension(dimension);
        // Confirms the tab just chosen is the dimension the rule works through, so the choices
        // below land on the intended boxes.
        QCOMPARE(e->hazards()->frontDimension(), p);
        for (const QString &c : choices)
            (c.startsWith("L:") ? p->likelihood() : p->severity())->chooseText(c.mid(2));

        // The suffix names the dimension's columns; for dimension 0 it is HTP, giving
        // RISK_LEVEL_HTP.
        const QString column = "RISK_LEVEL_" + p->suffix();
        QCOMPARE(haz()->value(column).toString(), level);
        QCOMPARE(p->level()->text(), level);
        // With no level the explanation box is empty rather than showing the text for an empty
        // level.
        QCOMPARE(p->levelExplanation()->toPlainText(), explained ? RecordRules::riskLevelExplanation(level) : QString());
        // The residual explanation is the stored residual level's, whatever the rating.
        QCOMPARE(p->residualExplanation()->toPlainText(),
                 RecordRules::riskLevelExplanation(haz()->value("RESIDUAL_RISK_LEVEL_" + p->suffix()).toString()));
        // Cancel discards the choices: the hazard row is back in Browse and no question or error
        // was logged.
        e->cancelButton()->click();
        QCOMPARE(haz()->state(), Dataset::State::Browse);
        QVERIFY(Messages::texts().isEmpty());
    }

    void residualExplanationFollowsTheChoice()
    {
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        RiskDimensionPage *p = e->hazards()->dimension(0);
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        // Hot Work's stored harm to people residual is Tolerable, so its explanation shows on
        // opening, before any choice.
        QCOMPARE(p->residualExplanation()->toPlainText(), RecordRules::riskLevelExplanation("Tolerable"));
        // Choosing the residual writes the column at once and replaces the explanation, which now
        // starts with the Intolerable text.
        p->residual()->chooseText("Intolerable");
        QCOMPARE(haz()->value("RESIDUAL_RISK_LEVEL_HTP").toString(), QString("Intolerable"));
        QVERIFY(p->residualExplanation()->toPlainText().startsWith("Intolerable - Activity must not be started"));
        e->cancelButton()->click();
    }

    // Moving to another hazard re-reads that hazard's lists and nothing else, shows its rating
    // and starts no edit.
    void hazardMovesReadOnlyTheHazardsDetails()
    {
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        RAHazardsPage *page = e->hazards();
        // Asset damage is brought to the front first, so the test can see its explanation cleared
        // when the new hazard has no asset damage rating.
        page->dimensionTabs()->setCurrentIndex(1); // asset damage
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        RiskDimensionPage *ad = page->dimension(1);
        QCOMPARE(ad->levelExplanation()->toPlainText(), RecordRules::riskLevelExplanation("Moderate"));

        // Counts list resets by dataset name. The handlers are connected only across the single
        // row change and disconnected after it, so the counts belong to that move alone.
        QHash<QString, int> reads;
        for (Dataset *ds : dm().datasets())
            connect(ds, &Dataset::rowsReset, this, [&reads, ds] { ++reads[ds->name()]; });
        // The row index is taken from the dataset's order and used as the grid row, so this relies
        // on the grid showing the hazards in dataset order.
        const int target = column(haz(), "HAZARD_DESCRIPTION").indexOf("Welding Fumes");
        // Setting the grid's current index is what moves the hazard dataset to Welding Fumes.
        page->grid()->setCurrentIndex(page->grid()->model()->index(target, 0));
        for (Dataset *ds : dm().datasets())
            disconnect(ds, &Dataset::rowsReset, this, nullptr);

        QCOMPARE(haz()->value("HAZARD_DESCRIPTION").toString(), QString("Welding Fumes"));
        // Each of the five hazard detail lists is read exactly once; a reset of any other dataset,
        // the hazards or the assessment included, adds a key and fails the comparison.
        const QHash<QString, int> expected{{"pFIBDataSetRAHazPPE", 1}, {"pFIBDataSetNotRAHazPPE", 1},
                                           {"pFIBDataSetRAHazPAR", 1}, {"pFIBDataSetNotRAHazPAR", 1},
                                           {"pFIBDataSetRAHazActions", 1}};
        QCOMPARE(reads, expected);
        QCOMPARE(haz()->state(), Dataset::State::Browse);
        // Welding Fumes has no asset damage rating, so its explanation is empty.
        QCOMPARE(ad->levelExplanation()->toPlainText(), QString()); // no asset damage rated here
        QCOMPARE(column(dm().pFIBDataSetRAHazPPE, "PPE_DESCRIPTION"), QStringList{"Respirator"});
        QCOMPARE(column(dm().pFIBDataSetRAHazActions, "ACTION_DESCRIPTION"),
                 QStringList{"Replace fume extraction filters"});
        e->close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // Add and Remove in each pair of lists, the lists of entries not chosen following.
    void pickLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("descriptionColumn");
        QTest::newRow("permits") << "permits" << "RA_PERMIT" << "PERMIT_DESCRIPTION";
        QTest::newRow("people at risk") << "par" << "RA_HAZ_PAR" << "PAR_DESCRIPTION";
        QTest::newRow("protective equipment") << "ppe" << "RA_HAZ_PPE" << "PPE_DESCRIPTION";
    }
    void pickLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, table);
        QFETCH(QString, descriptionColumn);
        // Permits belong to the assessment and sit on their own tab; people at risk and protective
        // equipment belong to a hazard, so those two open on the hazards page.
        auto e = editorOn(ra3, list == "permits" ? TFrmRA::PermitsTab : TFrmRA::HazardsTab);
        PickListPart *part = e->permits();
        // Counts in the table are narrowed to this assessment and, for hazard lists, to Slips and
        // Trips, so other rows never affect them.
        QString where = QString("RA_NBR = %1").arg(ra3);
        if (list != "permits") {
            QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Slips and Trips"));
            part = list == "par" ? e->hazards()->peopleAtRisk() : e->hazards()->protectiveEquipment();
            // The harm tab holding the list is made current so the part is visible, which the next
            // check needs before any button is pressed.
            e->hazards()->harmTabs()->setCurrentWidget(part);
            where += " AND HAZARD_DESCRIPTION = 'Slips and Trips'";
        }
        QVERIFY(part->isVisible());
        const QStringList all = column(part->notChosen(), descriptionColumn);
        // At least three entries are needed, since three are added at once below.
        QVERIFY(all.size() >= 3);
        // The list starts empty for this assessment or hazard, so every later count comes from
        // this test alone.
        QCOMPARE(part->chosen()->rowCount(), 0);

        // Nothing selected: nothing added.
        selectRows(part->notChosenGrid(), {});
        part->addButton()->click();
        QCOMPARE(db->count(table, where), 0);
        QCOMPARE(column(part->notChosen(), descriptionColumn), all);

        // Three selected: all three move to the left.
        selectRows(part->notChosenGrid(), {0, 1, 2});
        part->addButton()->click();
        QStringList three = all.mid(0, 3);
        // The chosen list may hold the three in another order, so both sides are sorted before
        // comparing; the list of entries not chosen keeps its order and loses the first three.
        three.sort();
        QCOMPARE(db->count(table, where), 3);
        QStringList chosen = column(part->chosen(), descriptionColumn);
        chosen.sort();
        QCOMPARE(chosen, three);
        QCOMPARE(column(part->notChosen(), descriptionColumn), all.mid(3));

        // The second one removed returns to the right.
        selectRows(part->chosenGrid(), {int(column(part->chosen(), descriptionColumn).indexOf(three[1]))});
        part->removeButton()->click();
        QCOMPARE(db->count(table, where), 2);
        QVERIFY(!column(part->chosen(), descriptionColumn).contains(three[1]));
        QVERIFY(column(part->notChosen(), descriptionColumn).contains(three[1]));

        // A double-click on a row adds or removes it.
        const int row = int(column(part->notChosen(), descriptionColumn).indexOf(three[1]));
        doubleClickRow(part->notChosenGrid(), row);
        // The double-click adds exactly that entry, so its own link count is 1.
        QCOMPARE(db->count(table, where + QString(" AND %1 = '%2'").arg(descriptionColumn, three[1])), 1);
        QVERIFY(!column(part->notChosen(), descriptionColumn).contains(three[1]));
        // Row 0 of the chosen list is removed, bringing the table back to two links.
        doubleClickRow(part->chosenGrid(), 0);
        QCOMPARE(db->count(table, where), 2);
        // Every entry sits in exactly one of the two lists, so their sizes always add up to the
        // starting count.
        QCOMPARE(part->chosen()->rowCount() + part->notChosen()->rowCount(), all.size());

        // Adding and removing links writes them directly and leaves no dataset in the editor
        // editing.
        QVERIFY(!e->anyEditing());
        e->close();
        QVERIFY(Messages::texts().isEmpty());
    }

    void removingAffectsOnlyTheCurrentHazard()
    {
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        PickListPart *par = e->hazards()->peopleAtRisk();
        // Employees is also linked to Welding Fumes in this assessment.
        const int row = int(column(par->chosen(), "PAR_DESCRIPTION").indexOf("Employees"));
        selectRows(par->chosenGrid(), {row});
        par->removeButton()->click();
        // The one Employees link left is Welding Fumes', so only Hot Work's link was deleted.
        QCOMPARE(db->count("RA_HAZ_PAR", QString("RA_NBR = %1 AND PAR_DESCRIPTION = 'Employees'").arg(ra1)), 1);
        QCOMPARE(db->count("RA_HAZ_PAR", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Welding Fumes'").arg(ra1)), 1);
        QVERIFY(column(par->notChosen(), "PAR_DESCRIPTION").contains("Employees"));
        e->close();
    }

    // Adding to the lists of a hazard still being entered saves it (and a new assessment) first.
    void addingToANewHazardSavesItFirst()
    {
        auto e = editorOn(ra3, TFrmRA::HazardsTab);
        // Starts a new hazard row that has not reached the table yet.
        e->hazards()->insertAction()->trigger();
        e->hazards()->hazardBox()->chooseText("Noise");
        fillHarmToPeople(*e, "Low", "Minor");
        PickListPart *ppe = e->hazards()->protectiveEquipment();
        QCOMPARE(ppe->chosen()->rowCount(), 0);
        const int row = int(column(ppe->notChosen(), "PPE_DESCRIPTION").indexOf("Ear Defenders"));
        selectRows(ppe->notChosenGrid(), {row});
        // The hazard is saved before its link is written: afterwards it is in Browse and the table
        // holds Noise rated Trivial, Low by Minor.
        ppe->addButton()->click();
        QCOMPARE(haz()->state(), Dataset::State::Browse);
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Noise' AND RISK_LEVEL_HTP = "
                                                "'Trivial'").arg(ra3)),
                 1);
        QCOMPARE(db->count("RA_HAZ_PPE", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Noise'").arg(ra3)), 1);
        QCOMPARE(column(ppe->chosen(), "PPE_DESCRIPTION"), QStringList{"Ear Defenders"});

        // Add stops at the first entry refused (here one another user deleted meanwhile); those
        // before it stay, and the refused link is not left pending.
        const QStringList offered = column(ppe->notChosen(), "PPE_DESCRIPTION");
        const int gone = int(offered.indexOf("Hard Hat"));
        // At least one entry must come before Hard Hat, so the check shows that earlier entries
        // stay added.
        QVERIFY(gone > 0);
        // Deleting the entry straight in the database while it still shows as offered makes its
        // link fail when Add reaches it.
        db->exec("DELETE FROM PPE WHERE PPE_DESCRIPTION = 'Hard Hat'");
        QList<int> all;
        for (int r = 0; r < offered.size(); ++r)
            all << r;
        // Every offered row is selected; Add works through them in order and stops at Hard Hat.
        selectRows(ppe->notChosenGrid(), all);
        ppe->addButton()->click();
        QCOMPARE(Messages::texts(),
                 QStringList{"Master Record must be saved or if attempting deletion Record is in use - Deletion not possible"});
        // The refused link is not left in an edit state on the links dataset.
        QVERIFY(!dm().pFIBDataSetRAHazPPE->isEditing());
        QStringList added = column(ppe->chosen(), "PPE_DESCRIPTION");
        added.sort();
        // Worked example: with Hard Hat at index 2, the first two entries and Ear Defenders are
        // chosen, the table holds 3 links and the list not chosen is offered.mid(3), Hard Hat
        // itself having left the table.
        QStringList expected = offered.mid(0, gone) + QStringList{"Ear Defenders"};
        expected.sort();
        QCOMPARE(added, expected);
        QCOMPARE(db->count("RA_HAZ_PPE", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Noise'").arg(ra3)), gone + 1);
        QCOMPARE(column(ppe->notChosen(), "PPE_DESCRIPTION"), offered.mid(gone + 1));

        // A hazard that cannot be saved gets no link.
        Messages::clearLog();
        // This hazard has no description, so it cannot be saved, and Add writes no link.
        e->hazards()->insertAction()->trigger();
        selectRows(ppe->notChosenGrid(), {0});
        ppe->addButton()->click();
        QCOMPARE(Messages::texts(), QStringList{"Field 'Hazard' must have a value"});
        QCOMPARE(haz()->state(), Dataset::State::Insert);
        e->cancelButton()->click();
        // The cancelled row never reaches the table; the count covers the assessment's stored
        // hazards, Noise among them.
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1").arg(ra3)), 3);
        QCOMPARE(db->count("RA_HAZ_PPE", QString("RA_NBR = %1").arg(ra3)), gone + 1);
    }

    // A new assessment and a new hazard saved by OK, the assessment first; a failing
    // assessment keeps both pending.
    void saveOrderNewAssessmentAndHazard()
    {
        const int before = db->count("RISK_ASSESSMENT");
        // The editor is opened on a row already being inserted, as the main window's Insert button
        // does.
        ra()->insert();
        TFrmRA e(dm());
        e.show();
        // A new assessment's presets.
        QCOMPARE(ra()->value("RISK_ASSESSMENT_TYPE").toString(), QString("General"));
        QCOMPARE(ra()->value("STATUS").toString(), QString("Draft"));
        // The review date preset is the day the test runs.
        QCOMPARE(ra()->value("LAST_REVIEW_DATE").toDate(), QDate::currentDate());
        QCOMPARE(e.details().control<DBComboBox>("STATUS")->currentText(), QString("Draft"));
        QCOMPARE(e.details().control<DBDateEdit>("LAST_REVIEW_DATE")->chosenDate(), QDate::currentDate());

        e.details().control<DBComboBox>("DEPARTMENT_NAME")->chooseText("Workshop");
        e.details().control<DBMemo>("RA_SCOPE")->setPlainText("Grinding of castings");
        e.details().control<DBComboBox>("AUTHOR")->chooseText("Sarah Jane Collins");
        // The location list is the chosen department's.
        QCOMPARE(e.locationBox()->count(), 3);
        QCOMPARE(e.locationBox()->itemText(1), QString("Fabrication Bay"));
        e.locationBox()->chooseText("Paint Shop");

        // The new hazard cannot be given a number before its assessment has one: without a
        // name the assessment is refused and no hazard row starts.
        e.tabs()->setCurrentIndex(TFrmRA::HazardsTab);
        e.hazards()->insertAction()->trigger();
        // A hazard row needs the assessment's number, so the assessment is saved first; without a
        // name that save is refused and no hazard row starts.
        QCOMPARE(Messages::texts(), QStringList{"Field 'Risk Assessment Name' must have a value"});
        QCOMPARE(haz()->state(), Dataset::State::Browse);
        QCOMPARE(ra()->state(), Dataset::State::Insert);

        Messages::clearLog();
        type(e.findChild<DBEdit *>("RA_NAME"), "Grinding");
        // With a name the assessment saves, gets its number and the hazard row starts with it.
        e.hazards()->insertAction()->trigger();
        QCOMPARE(ra()->state(), Dataset::State::Browse);
        const int nbr = ra()->value("RA_NBR").toInt();
        QVERIFY(nbr > 0);
        QCOMPARE(haz()->state(), Dataset::State::Insert);
        QCOMPARE(haz()->value("RA_NBR").toInt(), nbr);
        QVERIFY(e.hazards()->hazardBox()->isEnabled());
        e.hazards()->hazardBox()->chooseText("Noise");
        // High by Severe gives Intolerable, the corner of the rating table.
        fillHarmToPeople(e, "High", "Severe");
        QCOMPARE(haz()->value("RISK_LEVEL_HTP").toString(), QString("Intolerable"));

        // Both pending: the assessment's name is emptied, so OK stops at the assessment.
        type(e.findChild<DBEdit *>("RA_NAME"), "");
        QCOMPARE(ra()->state(), Dataset::State::Edit);
        // OK saves the assessment before the hazard, so a refused assessment leaves the hazard in
        // Insert and nothing in RA_HAZARD.
        QVERIFY(!e.saveAndClose());
        QVERIFY(e.isVisible());
        QCOMPARE(Messages::texts(), QStringList{"Field 'Risk Assessment Name' must have a value"});
        QCOMPARE(haz()->state(), Dataset::State::Insert);
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1").arg(nbr)), 0);

        type(e.findChild<DBEdit *>("RA_NAME"), "Grinding of castings");
        e.okButton()->click();
        QVERIFY(!e.isVisible());
        // A successful OK hides the window and sets the modal OK result.
        QCOMPARE(e.result(), WindowTable::kModalOk);
        QCOMPARE(db->count("RISK_ASSESSMENT"), before + 1);
        QCOMPARE(db->count("RISK_ASSESSMENT", QString("RA_NBR = %1 AND RA_NAME = 'Grinding of castings' AND "
                                                      "LOCATION_NAME = 'Paint Shop' AND STATUS = 'Draft'").arg(nbr)),
                 1);
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Noise' AND RISK_LEVEL_HTP = "
                                                "'Intolerable'").arg(nbr)),
                 1);
        QVERIFY(!e.anyEditing());
    }

    // Another top tab saves a hazard being entered first; one that cannot be saved keeps its tab.
    void tabSwitchSavesANewHazard()
    {
        auto e = editorOn(ra3, TFrmRA::HazardsTab);
        // The hazard box is enabled only while a hazard row is being entered; after the save below
        // it is disabled again.
        QVERIFY(!e->hazards()->hazardBox()->isEnabled());
        e->hazards()->insertAction()->trigger();
        QVERIFY(e->hazards()->hazardBox()->isEnabled());
        // The tab switch tries to save the new hazard; as it has no description, the switch is
        // undone and the hazards tab stays current.
        e->tabs()->setCurrentIndex(TFrmRA::PermitsTab);
        QCOMPARE(e->tabs()->currentIndex(), int(TFrmRA::HazardsTab));
        QCOMPARE(Messages::texts(), QStringList{"Field 'Hazard' must have a value"});
        QCOMPARE(haz()->state(), Dataset::State::Insert);

        Messages::clearLog();
        e->hazards()->hazardBox()->chooseText("Noise");
        fillHarmToPeople(*e, "Medium", "Moderate");
        // Now the hazard is complete, so the switch saves it and goes ahead.
        e->tabs()->setCurrentIndex(TFrmRA::PermitsTab);
        QCOMPARE(e->tabs()->currentIndex(), int(TFrmRA::PermitsTab));
        QCOMPARE(haz()->state(), Dataset::State::Browse);
        QVERIFY(!e->hazards()->hazardBox()->isEnabled());
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Noise'").arg(ra3)), 1);

        // A stored hazard with a pending change is not saved by a tab switch.
        e->tabs()->setCurrentIndex(TFrmRA::HazardsTab);
        // Changes a stored hazard; a tab switch only saves hazards being entered, so this row
        // stays in Edit until Cancel discards it.
        e->hazards()->dimension(0)->harm()->setPlainText("Hearing loss");
        e->tabs()->setCurrentIndex(TFrmRA::NotesTab);
        QCOMPARE(haz()->state(), Dataset::State::Edit);
        e->cancelButton()->click();
        QVERIFY(Messages::texts().isEmpty());
    }

    void deleteHazardWithItsLinks()
    {
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        const QString hotWork = QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Hot Work'").arg(ra1);
        QCOMPARE(db->count("RA_HAZ_PPE", hotWork), 3);
        QCOMPARE(db->count("RA_HAZ_PAR", hotWork), 2);

        // The question names the hazard and the assessment number.
        const QString question = QString("Are you sure you want to delete Hazard Hot Work for Risk Assessment %1 ?").arg(ra1);
        // Answering No deletes nothing; the question is still logged once.
        Messages::answerNext(Answer::No);
        e->hazards()->deleteAction()->trigger();
        QCOMPARE(Messages::texts(), QStringList{question});
        QCOMPARE(db->count("RA_HAZARD", hotWork), 1);

        Messages::answerNext(Answer::Yes);
        e->hazards()->deleteAction()->trigger();
        QCOMPARE(db->count("RA_HAZARD", hotWork), 0);
        // The hazard's people at risk and protective equipment links go with it.
        QCOMPARE(db->count("RA_HAZ_PPE", hotWork), 0);
        QCOMPARE(db->count("RA_HAZ_PAR", hotWork), 0);
        // The lists now show the hazard that became current.
        QCOMPARE(haz()->value("HAZARD_DESCRIPTION").toString(), QString("Welding Fumes"));
        QCOMPARE(column(dm().pFIBDataSetRAHazPPE, "PPE_DESCRIPTION"), QStringList{"Respirator"});
        QCOMPARE(column(dm().pFIBDataSetRAHazPAR, "PAR_DESCRIPTION"), QStringList{"Employees"});

        // A hazard an action was raised against stays.
        Messages::clearLog();
        Messages::answerNext(Answer::Yes);
        e->hazards()->deleteAction()->trigger();
        QCOMPARE(Messages::texts().last(),
                 QString("Master Record must be saved or if attempting deletion Record is in use - Deletion not possible"));
        QCOMPARE(db->count("RA_HAZARD", QString("RA_NBR = %1 AND HAZARD_DESCRIPTION = 'Welding Fumes'").arg(ra1)), 1);
        QCOMPARE(haz()->value("HAZARD_DESCRIPTION").toString(), QString("Welding Fumes"));
        e->close();
    }

    // The hazard's action list follows the hazard, keeps its filter, and raises "RAH" actions.
    void hazardActionListFollowsTheHazard()
    {
        // Adds a Complete action against Hot Work, so the status filter has a row to tell the
        // hazards apart.
        db->exec(QString("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, "
                         "STATUS, ASSOCIATED_RECORD_TYPE, RA_NBR, RA_HAZ_RA_NBR, RA_HAZ_HAZ_DESCRIPTION) VALUES "
                         "('Training', 'Hot work briefing', 'Brief', 'Sarah Jane Collins', 'Complete', 'RAH', %1, %1, "
                         "'Hot Work')")
                     .arg(ra1));
        auto e = editorOn(ra1, TFrmRA::HazardsTab);
        RAHazardsPage *page = e->hazards();
        Dataset *list = dm().pFIBDataSetRAHazActions;
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        page->dimensionTabs()->setCurrentWidget(page->actions()->page());
        QCOMPARE(column(list, "ACTION_DESCRIPTION"), QStringList{"Hot work briefing"});
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Welding Fumes"));
        QCOMPARE(column(list, "ACTION_DESCRIPTION"), QStringList{"Replace fume extraction filters"});
        // Item 2 is Complete; Welding Fumes has no complete action, so the list is empty.
        page->actions()->filter()->clickItem(2); // "Complete"
        QCOMPARE(list->rowCount(), 0);
        // The filter stays when the hazard changes: Hot Work shows its Complete briefing.
        QVERIFY(haz()->locate("HAZARD_DESCRIPTION", "Hot Work"));
        QCOMPARE(column(list, "ACTION_DESCRIPTION"), QStringList{"Hot work briefing"});
        // Both hazards' actions are the assessment's too.
        e->tabs()->setCurrentIndex(TFrmRA::ActionsTab);
        // The assessment's list shows the actions raised against both hazards, 2 rows.
        QCOMPARE(dm().pFIBDataSetRAActions->rowCount(), 2);

        // Create Action on the hazard's tab: the hazard's presets; the list shows the new action.
        e->tabs()->setCurrentIndex(TFrmRA::HazardsTab);
        // Item 0 puts the hazard's list back to its unfiltered state, so the new action appears in
        // it afterwards.
        page->actions()->filter()->clickItem(0);
        QStringList seen;
        // The values are captured while the action editor is open; the required fields are then
        // filled so its OK saves.
        onNextModal([&](QWidget *w) {
            auto *a = qobject_cast<TFrmAction *>(w);
            QVERIFY(a);
            Dataset *action = dm().pFIBDataSetAction;
            seen << action->value("ASSOCIATED_RECORD_TYPE").toString() << action->value("RA_NBR").toString()
                 << action->value("RA_HAZ_RA_NBR").toString() << action->value("RA_HAZ_HAZ_DESCRIPTION").toString()
                 << action->value("ACTION_DESCRIPTION").toString() << a->recordIdentifier()->text();
            action->setValue("ACTION_CATEGORY", "Training");
            action->setValue("ACTION_TO_BE_TAKEN", "Check the screens");
            action->setValue("OWNER_NAME", "Sarah Jane Collins");
            a->okButton()->click();
        });
        page->actions()->createButton()->click();
        const QString n = QString::number(ra1);
        // Worked example: with ra1 = 5 the description is "RAHaz: 5 Hot Work  LOC: Fabrication
        // Bay", with two spaces before LOC, and the record identifier is "5 Hot Work".
        QCOMPARE(seen, (QStringList{"RAH", n, n, "Hot Work", "RAHaz: " + n + " Hot Work  LOC: Fabrication Bay",
                                    n + " Hot Work"}));
        // The briefing and the new action, with the new one current.
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->value("ACTION_DESCRIPTION").toString(), "RAHaz: " + n + " Hot Work  LOC: Fabrication Bay");
        e->close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // With no hazard to raise it against, the hazard tab's Create Action says why nothing opens.
    void hazardCreateActionWithoutAHazard()
    {
        // The hazard actions are deleted before the hazards they name, so no action is left naming
        // a removed hazard; requery brings the assessment dataset in line with the tables.
        db->exec(QString("DELETE FROM ACTION_LIST WHERE RA_HAZ_RA_NBR = %1").arg(ra3));
        db->exec(QString("DELETE FROM RA_HAZARD WHERE RA_NBR = %1").arg(ra3));
        ra()->requery();
        auto e = editorOn(ra3, TFrmRA::HazardsTab);
        // No hazard is current, so Create Action has nothing to raise an action against.
        QCOMPARE(haz()->currentRow(), -1);
        RAHazardsPage *page = e->hazards();
        page->dimensionTabs()->setCurrentWidget(page->actions()->page());
        page->actions()->createButton()->click();
        // Nothing opens: the action dataset stays in Browse and no action window is counted.
        QCOMPARE(Messages::texts(), QStringList{RAHazardsPage::noHazardText()});
        QCOMPARE(dm().pFIBDataSetAction->state(), Dataset::State::Browse);
        QCOMPARE(WindowTable::openWindows(WindowTable::Action), 0);
        e->close();
    }

    // The assessment's Create Action; without a location the description is the number alone.
    void assessmentCreateAction()
    {
        auto e = editorOn(ra3);
        // Emptying the location edits the assessment, which Create Action must save first.
        e->locationBox()->chooseText("");
        QCOMPARE(ra()->state(), Dataset::State::Edit);
        QString description;
        onNextModal([&](QWidget *w) {
            description = dm().pFIBDataSetAction->value("ACTION_DESCRIPTION").toString();
            QCOMPARE(dm().pFIBDataSetAction->value("ASSOCIATED_RECORD_TYPE").toString(), QString("RA"));
            QCOMPARE(dm().pFIBDataSetAction->value("RA_NBR").toInt(), ra3);
            qobject_cast<TFrmAction *>(w)->cancelButton()->click();
        });
        e->actions()->command()->trigger();
        // Without a location the LOC part is left out and the description is the number alone.
        QCOMPARE(description, QString("RA: %1").arg(ra3));
        // Saved first, with the location emptied.
        QCOMPARE(ra()->state(), Dataset::State::Browse);
        // The emptied location is stored as NULL.
        QCOMPARE(db->count("RISK_ASSESSMENT", QString("RA_NBR = %1 AND LOCATION_NAME IS NULL").arg(ra3)), 1);
        e->close();
    }

    // "..." of an action raised against a hazard: the assessment on its hazards, that hazard current.
    void dotsOfAHazardActionLandOnTheHazard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("hazard");
        QTest::newRow("RAH") << "Replace fume extraction filters" << int(TFrmRA::HazardsTab) << "Welding Fumes";
        // An action raised against the whole assessment opens it on Details; the hazard expected
        // is the one current when the editor opens.
        QTest::newRow("RA") << "Repaint pedestrian walkways" << int(TFrmRA::DetailsTab) << "Moving Vehicles";
    }
    void dotsOfAHazardActionLandOnTheHazard()
    {
        QFETCH(QString, action);
        QFETCH(int, tab);
        QFETCH(QString, hazard);
        // As from the actions workspace: the assessment's datasets are not open.
        QVERIFY(dm().closeAllDataSets());
        dm().OpenWorkspaceDataSets(Workspace::Actions);
        Dataset *actions = dm().pFIBDataSetAction;
        QVERIFY(actions->locate("ACTION_DESCRIPTION", action));
        const int raNbr = actions->value("RA_NBR").toInt();
        TFrmAction a(dm());
        a.show();
        QVERIFY(a.openRecordButton()->isEnabled());
        QStringList seen;
        onNextModal([&](QWidget *w) {
            auto *e = qobject_cast<TFrmRA *>(w);
            QVERIFY(e);
            // The grid's current cell must show the hazard description, so the hazard is current
            // both in the dataset and in the grid.
            seen << QString::number(ra()->value("RA_NBR").toInt()) << QString::number(e->tabs()->currentIndex())
                 << haz()->value("HAZARD_DESCRIPTION").toString()
                 << e->hazards()->grid()->currentIndex().data().toString();
            // An action editor is open below: no further action from here.
            QVERIFY(!e->actions()->command()->isEnabled());
            e->close();
        });
        a.openRecordButton()->click();
        // The assessment number, the tab index and the hazard twice, once from the dataset and
        // once from the grid.
        QCOMPARE(seen, (QStringList{QString::number(raNbr), QString::number(tab), hazard, hazard}));
        a.close();
        QVERIFY(Messages::texts().isEmpty());
    }

    // Print and Preview name the assessment report; the assessment's actions are printed in full.
    void printAndPreview()
    {
        auto e = editorOn(ra1, TFrmRA::ActionsTab);
        // Item 2 is Complete; ra1 has no complete action of its own, so the list is empty.
        e->actions()->filter()->clickItem(2); // "Complete": none
        QCOMPARE(dm().pFIBDataSetRAActions->rowCount(), 0);
        e->tabs()->setCurrentIndex(TFrmRA::HazardsTab);
        e->hazards()->actions()->filter()->clickItem(3);
        QStringList runs;
        // The row count is read when the report runs; 1 shows the assessment's list was back to
        // its full contents when printing.
        WindowTable::setReportRunner([&](QWidget *parent, const QString &report, const QString &device) {
            runs << report + "/" + device + "/" + QString::number(dm().pFIBDataSetRAActions->rowCount());
            QCOMPARE(parent, e.get());
        });
        e->printAction()->trigger();
        e->previewAction()->trigger();
        QCOMPARE(runs, (QStringList{"ppReportRA/Printer/1", "ppReportRA/Screen/1"}));
        // The filter stays at item 0 after the reports, while the hazard's list keeps item 3 as
        // set above.
        QCOMPARE(e->actions()->filter()->itemIndex(), 0);
        QCOMPARE(e->hazards()->actions()->filter()->itemIndex(), 3); // the hazard's list is not printed
        e->close();
    }

    // The main window opens the editor from the risk assessment workspace and the outstanding list.
    void fromTheMainWindow()
    {
        editortest::MainWindow main(dm());
        TFrmMain &w = main.w;
        QTRY_COMPARE(w.currentWorkspace(), Workspace::Home);

        // A snapshot taken inside the modal window, since the dataset's state changes once the
        // window closes.
        struct Seen
        {
            QString cls;
            int nbr = -1;
            Dataset::State state = Dataset::State::Closed;
            QString type, status;
        };
        Seen seen;
        // With cancel set, a risk assessment editor is closed through Cancel, which discards an
        // inserted row; other windows are simply closed.
        auto closeNext = [&](bool cancel) {
            onNextModal([&, cancel](QWidget *m) {
                seen = Seen{QString::fromLatin1(m->metaObject()->className()), ra()->value("RA_NBR").toInt(),
                            ra()->state(), ra()->value("RISK_ASSESSMENT_TYPE").toString(),
                            ra()->value("STATUS").toString()};
                if (auto *e = qobject_cast<TFrmRA *>(m); e && cancel)
                    e->cancelButton()->click();
                else
                    m->close();
            });
        };

        w.SwitchWorkspace(Workspace::RiskAssessments);
        QCoreApplication::processEvents(); // the new panel is laid out before it is clicked
        QCOMPARE(w.currentList(), ra());
        // Row 1 is made current, and the Edit button opens that row's assessment in Browse.
        ra()->setCurrentRow(1);
        const int second = ra()->value("RA_NBR").toInt();
        closeNext(false);
        w.RzToolButtonEdit->trigger();
        QCOMPARE(seen.cls, QString("TFrmRA"));
        QCOMPARE(seen.nbr, second);
        QCOMPARE(seen.state, Dataset::State::Browse);

        DatasetGrid *grid = w.panel(Workspace::RiskAssessments)->grid();
        closeNext(false);
        // The double-click also moves the current row to the one clicked.
        doubleClickRow(grid, 2);
        QCOMPARE(seen.cls, QString("TFrmRA"));
        QCOMPARE(seen.nbr, ra()->value("RA_NBR").toInt());
        QCOMPARE(ra()->currentRow(), 2);

        const int rows = ra()->rowCount();
        closeNext(true);
        // Insert opens the editor on a new row with the presets; after Cancel the dataset is in
        // Browse with the same number of rows.
        w.RzToolButtonInsert->trigger();
        QCOMPARE(seen.state, Dataset::State::Insert);
        QCOMPARE(seen.type, QString("General"));
        QCOMPARE(seen.status, QString("Draft"));
        QCOMPARE(ra()->state(), Dataset::State::Browse);
        QCOMPARE(ra()->rowCount(), rows);

        // The outstanding list: the assessment of the row double-clicked.
        w.SwitchWorkspace(Workspace::OutRA);
        QCoreApplication::processEvents();
        Dataset *out = dm().pFIBDataSetOutRA;
        QVERIFY(out->rowCount() >= 2);
        const int wanted = out->valueAt(1, out->fieldIndex("RA_NBR")).toInt();
        closeNext(false);
        doubleClickRow(w.panel(Workspace::OutRA)->grid(), 1);
        QCOMPARE(seen.cls, QString("TFrmRA"));
        QCOMPARE(seen.nbr, wanted);
        QVERIFY(Messages::texts().isEmpty());
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around each.
QTEST_MAIN(TstRAEditor)
#include "tst_raeditor.moc"
