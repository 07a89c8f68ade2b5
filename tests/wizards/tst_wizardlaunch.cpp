// The wizards library as the program runs it: the main window's wizard commands load the real
// libCRVW80.so through the program's launcher; the tests drive the wizard's windows and answer
// its questions through the program's message service.
#include "WizardLog.h"
#include "WizardProgram.h"
#include "app/ProgramWiring.h"
#include "data/Messages.h"
#include "data/UserLocale.h"
#include "modules/WizardExports.h"
#include "ui/main/TFrameHome.h"
#include "ui/main/WizardLauncher.h"
#include "ui/widgets/WindowTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QUuid>

using namespace wizdrv;

namespace {

// Enters one action in the action window that the next click opens.
void enterHazardAction(QWidget *frame, const QString &what, bool *saved)
{
    // The handler is registered before the click on btnNew at the end, so it is waiting when the
    // action window appears. Every check runs inside it, while that window is open. The result
    // goes back through saved because a failed QVERIFY only returns from this lambda and cannot
    // stop the caller.
    onNextModal([what, saved](QWidget *d) {
        QVERIFY(d);
        // The handler is given the window itself, so the title check confirms that the click
        // opened the action window and not some other modal window.
        QCOMPARE(d->windowTitle(), QStringLiteral("Action"));
        // The window fits its lists and dates, and can be made larger.
        QVERIFY(d->maximumSize() != d->minimumSize());
        // Each combo box and date edit must be at least as wide as its own minimumSizeHint. This
        // shows that no list or date is cut off. The field's object name goes into the failure
        // text so the narrow field can be found.
        for (QWidget *field : d->findChildren<QWidget *>()) {
            if (qobject_cast<QComboBox *>(field) || qobject_cast<QDateEdit *>(field))
                QVERIFY2(field->width() >= field->minimumSizeHint().width(), qPrintable(field->objectName()));
        }
        // Category and owner take their first entries, and priority is left unset on purpose. The
        // first Save is therefore refused, which adds one "Field 'Priority' must have a value!"
        // message per call. riskAssessmentEndToEnd counts these messages.
        chooseIndex(d, "cbCategory", 0);
        chooseIndex(d, "cbOwner", 0);
        shot(d, "ra-action");
        // Save without a priority names the field and keeps the window open.
        click(d, "btnSave");
        // After the refused Save the window must still be visible, so the same window takes the
        // missing values below.
        QVERIFY(d->isVisible());
        // choose returns false when the combo has no entry with this text, and QVERIFY turns that
        // into a failure here rather than a silently unchanged field.
        QVERIFY(choose(d, "cbPriority", "High"));
        QVERIFY(choose(d, "cbStatus", "Not Started"));
        setText(d, "mmActionToBeTaken", what);
        // A successful second Save closes the window, so its visibility right after the click is
        // what the caller reads as saved.
        click(d, "btnSave");
        *saved = !d->isVisible();
    });
    // This click opens the action window that the handler above is waiting for.
    click(frame, "btnNew");
}

// One hazard area's entries, as rate() applies them: the likelihood, the severity, the level of
// risk the wizard must show for those two, the hazard text, the control measure and the residual
// level.
struct Rating
{
    // Plain C strings keep the brace lists in the tests short. rate() wraps each one in
    // QLatin1String before using it.
    const char *likelihood, *severity, *level, *text, *control, *residual;
};

// Each field's object name is a prefix plus the area suffix; area "HTP" gives cbLikelihoodHTP,
// edRiskLevelHTP, mmHTP, mmControlMeasureHTP and cbResidualHTP. The level is never set. It is read
// back after likelihood and severity are chosen, so the wizard's own mapping is what gets checked.
// For example, High with Severe must show Intolerable.
void rate(QWidget *wiz, const QString &area, const Rating &r)
{
    QVERIFY(choose(wiz, "cbLikelihood" + area, QLatin1String(r.likelihood)));
    QVERIFY(choose(wiz, "cbSeverity" + area, QLatin1String(r.severity)));
    // This is read only after both combos are set, because the level shown depends on the pair.
    // Clearing one of them empties the level, as the test shows with REP.
    QCOMPARE(text(wiz, "edRiskLevel" + area), QLatin1String(r.level));
    setText(wiz, "mm" + area, QLatin1String(r.text));
    setText(wiz, "mmControlMeasure" + area, QLatin1String(r.control));
    QVERIFY(choose(wiz, "cbResidual" + area, QLatin1String(r.residual)));
}

} // namespace

// Qt Test class whose slots each build their own Program, except entryPointWithoutConnection. That
// test loads the library directly and calls an entry point.
class TestWizardLaunch : public QObject
{
    Q_OBJECT

private slots:
    // m_home is entered once, before the first test function. init() then calls
    // PrivateHome::reset() before each test function.
    void initTestCase() { m_home.enter(); }
    void init() { PrivateHome::reset(); }

    void commandsReachTheLauncher();
    void riskAssessmentEndToEnd();
    void exitBeforeTheEndCreatesNothing();
    void detailsChecks();
    void refusedPartsSaveNothingUntilCorrected();
    void missingLibrary();
    void eachWizardTwiceOnTheLoadedLibrary();
    // Following the Qt Test convention, the _data slot supplies rows that the slot of the same
    // name runs once each, fetching the columns with QFETCH.
    void refusedFieldsHaveBoldCaptions_data();
    void refusedFieldsHaveBoldCaptions();
    void everyWizardFitsALaptopAndGrows_data();
    void everyWizardFitsALaptopAndGrows();
    void entryPointWithoutConnection();

private:
    // This lives as long as the test object, so whatever initTestCase entered stays in place for
    // every test function.
    PrivateHome m_home;
};

// The Wizards menu, the File menu's import/export entry and the home page's links all run
// their command through the one wizard hook.
void TestWizardLaunch::commandsReachTheLauncher()
{
    // The Program is local to this test, so its main window and wiring go away when the function
    // returns.
    Program p(shelldb::copy(true));
    QVERIFY(p.dm.isConnected());
    QStringList ran;
    // The runner is replaced by a recorder, so each command is only appended to ran and no wizard
    // opens.
    WindowTable::setWizardRunner([&ran](QWidget *, const QString &c) { ran << c; });
    const QStringList menu = {"Risk Assessment", "DSE Assessment", "Accident Report", "First Aid Report"};
    // Each action of the Wizards menu is triggered in menu order. Their captions are compared with
    // menu at the end.
    for (QAction *a : p.w.MenuWizards->actions())
        a->trigger();
    // The File menu's import/export entry adds the fifth command, ActionWizIE.
    p.w.ActionImportExport->trigger();
    // The home page's links are clicked on the Home workspace.
    p.w.SwitchWorkspace(Workspace::Home);
    // Five home page links, indexed 0 to 4. They must give the same five commands in the same
    // order as the menu and File entry did, which is why ran must equal all + all: ten entries,
    // RA, DSE, Acc, FA, IE twice.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(p.w.homePanel()->wizardLink(i), Qt::LeftButton);
    // The runner is put back, now forwarding to p.wiring.wizards().run, before any check. A
    // failing comparison returns at once and so cannot skip this step.
    WindowTable::setWizardRunner([&p](QWidget *, const QString &c) { p.wiring.wizards().run(c); });
    const QStringList all = {"ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA", "ActionWizIE"};
    // The recorded order tells which source produced which command. The first five come from the
    // menu and File, the second five from links 0 to 4.
    QCOMPARE(ran, all + all);
    QStringList captions;
    for (QAction *a : p.w.MenuWizards->actions())
        captions << a->text();
    QCOMPARE(captions, menu);
}

// Walks all seven pages of the risk assessment wizard with two hazards, one of them new. It then
// checks the saved rows, the messages shown, the workspace, the result page and the library's log
// against what was entered.
void TestWizardLaunch::riskAssessmentEndToEnd()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // The name carries eight characters of a fresh UUID, so no existing assessment has it.
    // detailsChecks shows that a name already used is refused at Next. The name also picks out the
    // new row's RA_NBR later.
    const QString name = QStringLiteral("Wizard RA ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString newHazard = QStringLiteral("Hot work ") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    // The date is taken once. Every expected date below is derived from it: today for the status
    // date, today plus 1 for complete-by, and today plus 365 for the next review.
    const QDate today = QDate::currentDate();
    QString hazardA, savedLine;
    // These flags are set inside the handlers and checked after runWizard. A failed QVERIFY inside
    // a handler only leaves that lambda, so a flag left false is what shows a handler stopped
    // early.
    bool drove = false, actionSaved = false, actionSaved2 = false;

    // The handler receives the wizard window that runWizard opens at the end of this function. All
    // the driving happens inside it while the wizard is open.
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(wiz->windowTitle(), QStringLiteral("Risk Assessment Wizard"));
        QCOMPARE(wiz->parentWidget(), &p.w);
        QVERIFY(wiz->isModal());
        // The wizard's centre must lie within 40 pixels, counted as Manhattan length, of the main
        // window's centre.
        QVERIFY((wiz->geometry().center() - p.w.geometry().center()).manhattanLength() < 40);
        QCOMPARE(activePage(wiz), QStringLiteral("tsDetails"));
        // Seven steps: details, hazards, permits, actions, procedure, notes and the result page.
        QCOMPARE(text(wiz, "tsDetailsStep"), QStringLiteral("Step 1 of 7"));
        // Back is disabled on the first page. It is checked again after returning to details in
        // detailsChecks.
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        QWidget *details = child(wiz, "tsDetails");
        // Typing starts on the page's first field.
        QVERIFY(wiz->focusWidget());
        QCOMPARE(wiz->focusWidget()->objectName(), QStringLiteral("cbRAType"));
        QCOMPARE(text(details, "cbRAType"), QStringLiteral("General"));
        QCOMPARE(text(details, "cbStatus"), QStringLiteral("Draft"));
        // The status date starts empty. Its compound widget has a "check" box and a "date" editor,
        // addressed as children.
        QVERIFY(child<QDateEdit>(child(details, "dtStatusDate"), "date")->text().trimmed().isEmpty());

        QVERIFY(choose(wiz, "cbRAType", "Task"));
        setText(wiz, "edRAName", name);
        setText(wiz, "mmScope", "Welding in the fabrication bay");
        QVERIFY(choose(wiz, "cbDepartment", "Workshop"));
        QVERIFY(choose(wiz, "cbLocation", "Fabrication Bay"));
        QVERIFY(choose(wiz, "cbActivityFrequency", "Weekly"));
        QVERIFY(choose(details, "cbStatus", "Completed"));
        // Ticking the check box fills in today, shown as dd.MM.yyyy. The saved STATUS_DATE is
        // compared with today later.
        child<QCheckBox>(child(details, "dtStatusDate"), "check")->click();
        QCOMPARE(child<QDateEdit>(child(details, "dtStatusDate"), "date")->text(), today.toString("dd.MM.yyyy"));
        chooseIndex(wiz, "cbAuthor", 0);
        // The next review date is enabled by its check box, then set a year ahead.
        // NEXT_REVIEW_DATE must come back as today plus 365.
        child<QCheckBox>(child(details, "dtNextReviewDate"), "check")->click();
        child<QDateEdit>(child(details, "dtNextReviewDate"), "date")->setDate(today.addDays(365));
        setText(wiz, "mmReferences", "WI-12");
        shot(wiz, "ra1-details");
        // Next moves on because name, scope and author are filled. These are the three fields the
        // details page refuses when empty.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsHazards"));

        // A new hazard through the picker; then two hazards rated in every area.
        auto *hazards = child<QTreeWidget>(wiz, "lvHazards");
        // Nested handler for the picker that btnNewHazard opens. OK starts disabled while edValue
        // is empty.
        onNextModal([&](QWidget *d) {
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Add new Hazard"));
            QVERIFY(!child<QPushButton>(d, "btnOK")->isEnabled());
            setText(d, "edValue", newHazard);
            click(d, "btnOK");
        });
        click(wiz, "btnNewHazard");
        // row looks up the new hazard by its text. Hazard a is whichever of the first two
        // top-level items is not b, so the test does not depend on where the list sorts the new
        // entry.
        QTreeWidgetItem *b = row(hazards, newHazard);
        QVERIFY(b);
        QTreeWidgetItem *a = hazards->topLevelItem(0) == b ? hazards->topLevelItem(1) : hazards->topLevelItem(0);
        hazardA = a->text(0);
        auto *hazardDetails = child<QStackedWidget>(wiz, "pnlHazardDetails");
        // Selecting a hazard alone does not show its detail page. Only ticking it switches
        // pnlHazardDetails to pcHazard.
        hazards->setCurrentItem(a);
        QVERIFY(hazardDetails->currentWidget()->objectName() != QLatin1String("pcHazard"));
        tick(hazards, a);
        QCOMPARE(hazardDetails->currentWidget()->objectName(), QStringLiteral("pcHazard"));
        // A new hazard starts low, minor and trivial.
        QCOMPARE(text(wiz, "cbLikelihoodHTP"), QStringLiteral("Low"));
        QCOMPARE(text(wiz, "edRiskLevelHTP"), QStringLiteral("Trivial"));
        // A fresh hazard has Low likelihood only in HTP. The AD likelihood starts empty, as do,
        // judging by it, the other areas.
        QCOMPARE(text(wiz, "cbLikelihoodAD"), QString());
        // Each pair must give the level in the third field: High and Severe give Intolerable,
        // Medium and Moderate give Moderate, Low and Severe give Moderate, High and Minor give
        // Moderate.
        rate(wiz, "HTP", {"High", "Severe", "Intolerable", "Burns", "Screens and gloves", "Tolerable"});
        rate(wiz, "AD", {"Medium", "Moderate", "Moderate", "Fire in the bay", "Extinguishers", "Trivial"});
        rate(wiz, "EE", {"Low", "Severe", "Moderate", "Fumes", "Extraction", "Tolerable"});
        rate(wiz, "REP", {"High", "Minor", "Moderate", "Press", "Procedures", "Trivial"});
        // Clearing a likelihood empties the level of risk.
        chooseIndex(wiz, "cbLikelihoodREP", 0);
        QCOMPARE(text(wiz, "edRiskLevelREP"), QString());
        QVERIFY(choose(wiz, "cbLikelihoodREP", "High"));
        shot(wiz, "ra2-hazards");
        auto *par = child<QTreeWidget>(wiz, "lvPAR");
        auto *ppe = child<QTreeWidget>(wiz, "lvPPE");
        // At least two people at risk and two protective items are needed. Hazard a takes one
        // person and two items here, and b takes the second person later.
        QVERIFY(par->topLevelItemCount() >= 2 && ppe->topLevelItemCount() >= 2);
        par->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ppe->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ppe->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // The hazard action belongs to hazard a. Like every enterHazardAction call, it adds one
        // Priority message before saving.
        enterHazardAction(child(wiz, "TframeActionsHazard"), "Hot work permit for every job", &actionSaved);
        QVERIFY(actionSaved);

        // Ticking b switches the details to b. Everything shown must be b's own: the default Low
        // likelihood, the people at risk unticked and no hazard actions. This shows the entries
        // are kept per hazard.
        tick(hazards, b);
        QCOMPARE(text(wiz, "cbLikelihoodHTP"), QStringLiteral("Low"));
        QCOMPARE(par->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(child<QTreeWidget>(wiz, "lvHazardActions")->topLevelItemCount(), 0);
        rate(wiz, "HTP", {"Medium", "Minor", "Tolerable", "Sparks", "Blankets", "Trivial"});
        rate(wiz, "AD", {"Low", "Minor", "Trivial", "Scorching", "Covers", "Trivial"});
        rate(wiz, "EE", {"Medium", "Severe", "Substantial", "Smoke", "Filters", "Moderate"});
        rate(wiz, "REP", {"Low", "Moderate", "Tolerable", "Complaints", "Notice", "Trivial"});
        par->topLevelItem(1)->setCheckState(0, Qt::Checked);
        enterHazardAction(child(wiz, "TframeActionsHazard"), "Fire watch after work", &actionSaved2);
        QVERIFY(actionSaved2);

        // Back on the first hazard its own details come back.
        hazards->setCurrentItem(a);
        // Returning to a shows its HTP values, its ticked person at risk and its one action, all
        // stored when the test moved to b.
        QCOMPARE(text(wiz, "cbLikelihoodHTP"), QStringLiteral("High"));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmHTP")->toPlainText(), QStringLiteral("Burns"));
        QCOMPARE(par->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(child<QTreeWidget>(wiz, "lvHazardActions")->topLevelItemCount(), 1);

        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsPermits"));
        auto *permits = child<QTreeWidget>(wiz, "lvPermits");
        QVERIFY(permits->topLevelItemCount() >= 1);
        // One permit is ticked, which must give exactly one RA_PERMIT row for the assessment.
        permits->topLevelItem(0)->setCheckState(0, Qt::Checked);
        shot(wiz, "ra3-permits");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));

        // The assessment's own action: Next names the first missing field.
        QWidget *frame = child(wiz, "TframeActions");
        // The assessment's actions frame adds a row straight away, rather than opening a window as
        // the hazard frame does. Its complete-by date in column 2 is tomorrow, in the user's short
        // date format.
        click(frame, "btnNew");
        QCOMPARE(child<QTreeWidget>(frame, "lvActions")->topLevelItemCount(), 1);
        QCOMPARE(child<QTreeWidget>(frame, "lvActions")->topLevelItem(0)->text(2),
                 UserLocale::shortDate(today.addDays(1)));
        // The new row has no category yet, so Next is refused with "Field 'Category' must have a
        // value!" and stays on the actions page.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tshActions"));
        chooseIndex(frame, "cbCategory", 0);
        // Owner index 1 rather than 0.
        chooseIndex(frame, "cbOwner", 1);
        QVERIFY(choose(frame, "cbStatus", "In Progress"));
        QVERIFY(choose(frame, "cbPriority", "Low"));
        setText(frame, "mmActionToBeTaken", "Review the welding screens");
        shot(wiz, "ra4-actions");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsProcedure"));
        setText(wiz, "mmProcedure", "Permit, screens, fire watch");
        shot(wiz, "ra5-procedure");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsNotes"));
        // Notes is step 6 of 7. The seventh step is the result page, so Next reads Finish here.
        QCOMPARE(text(wiz, "tsNotesStep"), QStringLiteral("Step 6 of 7"));
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("Finish"));
        setText(child(wiz, "tsNotes"), "mmNotes", "Reviewed with the supervisor");
        shot(wiz, "ra6-notes");
        // Finish saves everything at once, and only on success does the result page report it.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        QCOMPARE(text(wiz, "lblResult"), QStringLiteral("Sucessfully added!"));
        // The text is kept for checking after runWizard returns, when the window is gone. Line one
        // names the record and line two lists what was saved.
        savedLine = text(wiz, "lblSaved");
        shot(wiz, "ra7-result");
        // Back is hidden after a successful save. After a refused save it stays visible, as
        // refusedPartsSaveNothingUntilCorrected checks.
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        // Finished: Exit closes without asking.
        click(wiz, "btnExit");
        QVERIFY(!wiz->isVisible());
        drove = true;
    });
    // drove is checked right after this call, so the handler, and with it the whole walk, must
    // have finished before runWizard returns.
    p.runWizard(QStringLiteral("ActionWizRA"));
    QVERIFY(drove);

    shelldb::Sql sql(p.path);
    // The unique name finds the new row's RA_NBR. Every later query uses that number as text in
    // ra.
    const int n =
        sql.scalar(QStringLiteral("SELECT RA_NBR FROM RISK_ASSESSMENT WHERE RA_NAME = '%1'").arg(name)).toInt();
    QVERIFY(n > 0);
    // In order: one Priority message from each of the two hazard actions, the Category message
    // from the refused Next on the actions page, then the creation message with the new number.
    QCOMPARE(Messages::texts(),
             QStringList({"Field 'Priority' must have a value!", "Field 'Priority' must have a value!",
                          "Field 'Category' must have a value!",
                          QStringLiteral("Risk Assessment No. %1 was successfully created").arg(n)}));
    // After a creation the program shows the Risk Assessments workspace.
    // exitBeforeTheEndCreatesNothing checks that an abandoned run stays on Home.
    QCOMPARE(p.w.currentWorkspace(), Workspace::RiskAssessments);
    QCOMPARE(p.dm.pFIBDataSetRA->value(QStringLiteral("RA_NBR")).toInt(), n);
    // The result page names the record and counts what was saved with it.
    const QStringList saved = savedLine.split(QLatin1Char('\n'));
    QCOMPARE(saved.value(0), QStringLiteral("Risk Assessment No. %1").arg(n));
    // Line two starts with "Saved: " followed by comma-separated counts. The pieces are sorted
    // because only the set is checked, not the order. "2 people at risk" is one ticked person on
    // each hazard, and "2 items of protective equipment" are both on hazard a.
    QStringList things = saved.value(1).remove(QStringLiteral("Saved: ")).split(QStringLiteral(", "));
    things.sort();
    QCOMPARE(things, QStringList({"1 action", "1 permit", "1 risk assessment", "2 hazard actions", "2 hazards",
                                  "2 items of protective equipment", "2 people at risk"}));

    const QString ra = QString::number(n);
    auto one = [&](const QString &select) { return sql.scalar(select).toString(); };
    // The columns are joined with '|' so one comparison covers ten values. Memo columns are cast
    // to VARCHAR(200) so they can be concatenated.
    QCOMPARE(one("SELECT RISK_ASSESSMENT_TYPE || '|' || DEPARTMENT_NAME || '|' || LOCATION_NAME || '|' || "
                 "ACTIVITY_FREQUENCY || '|' || REFERENCE || '|' || STATUS || '|' || OUTSTANDING_ACTION || '|' || "
                 "CAST(RA_SCOPE AS VARCHAR(200)) || '|' || CAST(PROCESS AS VARCHAR(200)) || '|' || "
                 "CAST(NOTES AS VARCHAR(200)) FROM RISK_ASSESSMENT WHERE RA_NBR = " +
                 ra),
             QStringLiteral("Task|Workshop|Fabrication Bay|Weekly|WI-12|Completed|No|Welding in the fabrication bay|"
                            "Permit, screens, fire watch|Reviewed with the supervisor"));
    QCOMPARE(sql.scalar("SELECT STATUS_DATE FROM RISK_ASSESSMENT WHERE RA_NBR = " + ra).toDate(), today);
    // LAST_REVIEW_DATE is expected to equal today as well, the same as the status date the test
    // ticked.
    QCOMPARE(sql.scalar("SELECT LAST_REVIEW_DATE FROM RISK_ASSESSMENT WHERE RA_NBR = " + ra).toDate(), today);
    QCOMPARE(sql.scalar("SELECT NEXT_REVIEW_DATE FROM RISK_ASSESSMENT WHERE RA_NBR = " + ra).toDate(),
             today.addDays(365));
    // Only checks that an author was stored. The test picked index 0 without knowing its text.
    QVERIFY(!one("SELECT AUTHOR FROM RISK_ASSESSMENT WHERE RA_NBR = " + ra).isEmpty());

    // Builds one string per hazard. The six values of an area are run together with no separator,
    // and the four areas are split by '|'. For hazard a the HTP part is
    // "HighSevereIntolerableBurnsScreens and glovesTolerable".
    auto ratings = [&](const QString &hazard) {
        return one(
            QStringLiteral("SELECT LIKELIHOOD_HTP || SEVERITY_HTP || RISK_LEVEL_HTP || CAST(HTP AS VARCHAR(50)) || "
                           "CAST(CONTROL_MEASURE_HTP AS VARCHAR(50)) || RESIDUAL_RISK_LEVEL_HTP || '|' || "
                           "LIKELIHOOD_AD || SEVERITY_AD || RISK_LEVEL_AD || CAST(AD AS VARCHAR(50)) || "
                           "CAST(CONTROL_MEASURE_AD AS VARCHAR(50)) || RESIDUAL_RISK_LEVEL_AD || '|' || "
                           "LIKELIHOOD_EE || SEVERITY_EE || RISK_LEVEL_EE || CAST(EE AS VARCHAR(50)) || "
                           "CAST(CONTROL_MEASURE_EE AS VARCHAR(50)) || RESIDUAL_RISK_LEVEL_EE || '|' || "
                           "LIKELIHOOD_REP || SEVERITY_REP || RISK_LEVEL_REP || CAST(REP AS VARCHAR(50)) || "
                           "CAST(CONTROL_MEASURE_REP AS VARCHAR(50)) || RESIDUAL_RISK_LEVEL_REP FROM RA_HAZARD "
                           "WHERE RA_NBR = %1 AND HAZARD_DESCRIPTION = '%2'")
                .arg(ra, hazard));
    };
    // Each area must hold exactly what rate() entered for hazard a, including the restored High
    // likelihood in REP.
    QCOMPARE(ratings(hazardA), QStringLiteral("HighSevereIntolerableBurnsScreens and glovesTolerable|"
                                              "MediumModerateModerateFire in the bayExtinguishersTrivial|"
                                              "LowSevereModerateFumesExtractionTolerable|"
                                              "HighMinorModeratePressProceduresTrivial"));
    QCOMPARE(ratings(newHazard), QStringLiteral("MediumMinorTolerableSparksBlanketsTrivial|"
                                                "LowMinorTrivialScorchingCoversTrivial|"
                                                "MediumSevereSubstantialSmokeFiltersModerate|"
                                                "LowModerateTolerableComplaintsNoticeTrivial"));
    // Exactly two hazards are linked to the assessment, one row per ticked hazard.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_HAZARD WHERE RA_NBR = " + ra).toInt(), 2);
    // The picker saved the new hazard, and the log shows HazardSave again during Finish. Still
    // only one HAZARD row with this text may exist.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM HAZARD WHERE HAZARD_DESCRIPTION = '" + newHazard + "'").toInt(), 1);
    // One person at risk for each hazard, ticked at different positions, so PAR entries are kept
    // per hazard.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_HAZ_PAR WHERE RA_NBR = " + ra + " AND HAZARD_DESCRIPTION = '" +
                        hazardA + "'")
                 .toInt(),
             1);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_HAZ_PAR WHERE RA_NBR = " + ra + " AND HAZARD_DESCRIPTION = '" +
                        newHazard + "'")
                 .toInt(),
             1);
    // Both protective items ticked on a are saved for a. Hazard b, which had none ticked, gets no
    // row.
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_HAZ_PPE WHERE RA_NBR = " + ra + " AND HAZARD_DESCRIPTION = '" +
                        hazardA + "'")
                 .toInt(),
             2);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_HAZ_PPE WHERE RA_NBR = " + ra + " AND HAZARD_DESCRIPTION = '" +
                        newHazard + "'")
                 .toInt(),
             0);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM RA_PERMIT WHERE RA_NBR = " + ra).toInt(), 1);

    // Hazard actions belong to their hazard, the assessment's action to the assessment.
    QCOMPARE(one("SELECT LIST(ACTION_DESCRIPTION || '|' || ASSOCIATED_RECORD_TYPE || '|' || "
                 "COALESCE(RA_HAZ_RA_NBR, 0) || '|' || COALESCE(RA_HAZ_HAZ_DESCRIPTION, '-') || '|' || "
                 "COALESCE(RA_NBR, 0) || '|' || PRIORITY || '|' || STATUS || '|' || COMPLETE_BY_DATE || '|' || "
                 "STATUS_DATE || '|' || COALESCE(ACCIDENT_NBR, COD_NBR, DSE_ASSESSMENT_NBR, EQUIPMENT_TEST_NBR, "
                 "FA_NBR, 0) || COALESCE(EQUIPMENT_ID, LOCATION_NAME, PERSON_FULL_NAME, '-'), ';') FROM "
                 "(SELECT * FROM ACTION_LIST WHERE RA_NBR = " +
                 ra + " OR RA_HAZ_RA_NBR = " + ra + " ORDER BY ACTION_NBR)"),
             QStringList({QStringLiteral("RA Haz: %1 %2|RAH|%1|%2|0|High|Not Started|%3|%4|0-")
                              .arg(ra, hazardA, today.addDays(1).toString(Qt::ISODate), today.toString(Qt::ISODate)),
                          QStringLiteral("RA Haz: %1 %2|RAH|%1|%2|0|High|Not Started|%3|%4|0-")
                              .arg(ra, newHazard, today.addDays(1).toString(Qt::ISODate), today.toString(Qt::ISODate)),
                          QStringLiteral("RA: %1 %2|RA|0|-|%1|Low|In Progress|%3|%4|0-")
                              .arg(ra, name, today.addDays(1).toString(Qt::ISODate), today.toString(Qt::ISODate))})
                 .join(QLatin1Char(';')));

    // The log of the run, from the logger's first line to its last.
    const QStringList log = wizlog::entries();
    // More than 20 lines, for a run that loads, walks seven pages and saves several tables.
    QVERIFY(log.size() > 20);
    // The first three and last three lines bracket the run: logger, data module and form start in
    // that order and stop in reverse.
    QCOMPARE(log.mid(0, 3), QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                                         "D [TfrmRAWizard] Form created"}));
    QCOMPARE(log.mid(log.size() - 3), QStringList({"D [TfrmRAWizard] Form destroyed", "D [TdmDM] DataModule destroyed",
                                                   "D [TLogger] Logger stop"}));
    // containsInOrder takes the listed lines in this sequence. Other lines may fall between them.
    // The sequence follows Finish through each table's save, ending with the assessment's own
    // action.
    QVERIFY(containsInOrder(
        log, {"D [TframeActions] [LoadCategories] Start",
              "D [TframeActions] [LoadOwners] Finish",
              "D [TfrmRAWizard] [LoadRec] Start",
              "D [TfrmRAWizard] [LoadRec] Finish",
              "D [TfrmRAWizard] Process event [Sender : btnNext]",
              "D [TfrmRAWizard] [NextAction] Start (ActiveTab: tsDetails)",
              "D [TfrmRAWizard] [LoadHazards] Start",
              "D [TfrmRAWizard] [NextAction] Finish",
              "D [TfrmRAWizard] Process event [Sender : btnNewHazard]",
              "D [TfrmNewValue] Process event [Sender : btnOK]",
              "D [TdmDM] [HazardSave] Start",
              "D [TdmDM] [HazardSave] Successfull",
              "D [TfrmRAWizard] [LoadHazardDetails] Start",
              "D [TframeActionsHazard] [LoadActions] Start",
              "D [TfrmRAWizard] [LoadHazardDetails] Finish",
              "D [TfrmRAWizard] [SaveHazardDetails] Start",
              "D [TframeActionsHazard] [StoreActions] Start",
              "D [TfrmRAWizard] [SaveHazardDetails] Finish",
              "D [TframeActionsHazard] [ProcessEvents] [Sender: btnNew)",
              "D [TfrmAction] [FormInit] Start",
              "D [TfrmAction] [ProcessEvents] [Sender: btnSave)",
              "D [TframeActions] [ProcessEvents] [Sender: btnNew)",
              "D [TfrmRAWizard] [NextAction] Start (ActiveTab: tsNotes)",
              "D [TfrmRAWizard] [SaveRiskAssessment] Start",
              QStringLiteral("D [TdmDM] [GenRANBR] Successful... %1").arg(n),
              "D [TdmDM] [RASave] Start",
              "D [TdmDM] [RASave] Successfully",
              "D [TdmDM] [RAHazardSave] Start",
              "D [TdmDM] [HazardSave] Start",
              "D [TdmDM] [HazardSave] Successfull",
              "D [TdmDM] [RAHazardSave] Successfully",
              "D [TdmDM] [RAHazPPESave] Start",
              "D [TdmDM] [PPESave] Successfull",
              "D [TdmDM] [RAHazPPESave] Successfully",
              "D [TdmDM] [RAHazPARSave] Start",
              "D [TdmDM] [PARSave] Successfull",
              "D [TdmDM] [RAHazPARSave] Successfully",
              "D [TdmDM] [ActionSave] Start",
              "D [TdmDM] [ActionSave] Successfully",
              "D [TdmDM] [RAPermitSave] Start",
              "D [TdmDM] [PermitSave] Successfull",
              "D [TdmDM] [RAPermitSave] Successfully",
              QStringLiteral("D [TframeActions] [SaveRAActions] Start (ANBR: %1, AName: %2)").arg(ra, name),
              "D [TdmDM] [ActionSave] Successfully",
              "D [TframeActions] [SaveRAActions] Finish",
              "D [TfrmRAWizard] [SaveRiskAssessment] Finish",
              "D [TfrmRAWizard] Process event [Sender : btnExit]"}));
    // A successful run logs only lines starting "D [". Failed saves log "E [" lines, as
    // refusedPartsSaveNothingUntilCorrected counts.
    for (const QString &line : log)
        QVERIFY2(line.startsWith(QLatin1String("D [")), qPrintable(line));
}

// Exit before the end: "Are you sure?" is answered inside the library through the program's
// message service; No keeps the wizard, Yes leaves it having written only the picker's value.
void TestWizardLaunch::exitBeforeTheEndCreatesNothing()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // One row of five counts joined by '/': assessments, assessment hazards, actions, permits and
    // protective equipment. Index 3, the permit count, is the one the picker may change.
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RISK_ASSESSMENT) || '/' || (SELECT COUNT(*) FROM RA_HAZARD) || '/' || "
        "(SELECT COUNT(*) FROM ACTION_LIST) || '/' || (SELECT COUNT(*) FROM PERMIT) || '/' || "
        "(SELECT COUNT(*) FROM PPE) FROM RDB$DATABASE");
    // Taken before the wizard runs, so any row it writes shows up as a difference.
    const QString before = sql.scalar(counts).toString();
    const QString permit = QStringLiteral("Confined space ") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    bool drove = false, stayed = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        setText(wiz, "edRAName", QStringLiteral("Left before the end"));
        setText(wiz, "mmScope", "Scope");
        chooseIndex(wiz, "cbAuthor", 0);
        click(wiz, "btnNext");
        tick(child<QTreeWidget>(wiz, "lvHazards"), child<QTreeWidget>(wiz, "lvHazards")->topLevelItem(0));
        click(wiz, "btnNext");
        // Reaching the permits page takes a filled details page and one ticked hazard.
        QCOMPARE(activePage(wiz), QStringLiteral("tsPermits"));
        onNextModal([&](QWidget *d) {
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Add new Permit"));
            setText(d, "edValue", permit);
            click(d, "btnOK");
        });
        // The picker writes the permit to PERMIT at once, while the wizard is still open. That is
        // why the count rises by one even though the assessment is abandoned.
        click(wiz, "btnNewPermits");
        QVERIFY(row(child<QTreeWidget>(wiz, "lvPermits"), permit));
        // A picker left with Cancel adds nothing.
        onNextModal([&](QWidget *d) {
            QVERIFY(d);
            setText(d, "edValue", "Never added");
            click(d, "btnCancel");
        });
        // Cancel leaves the picker. The text typed into it must not reach PERMIT.
        click(wiz, "btnNewPermits");
        // The answer is queued before the click so the question Exit asks is answered inside the
        // library. No keeps the wizard open.
        Messages::answerNext(Messages::Answer::No);
        click(wiz, "btnExit");
        stayed = wiz->isVisible();
        // Yes to the second question closes the wizard, and the library then reports the
        // assessment as not created.
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
        drove = !wiz->isVisible();
    });
    p.runWizard(QStringLiteral("ActionWizRA"));
    QVERIFY(drove);
    QVERIFY(stayed);
    // Both questions are recorded, then the not-created message. No creation message appears.
    QCOMPARE(Messages::texts(), QStringList({"Are you sure?", "Are you sure?", "Risk Assessment was NOT created"}));
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    // Only the permit the picker added is new.
    QStringList expected = before.split(QLatin1Char('/'));
    // Only the permit count is raised by one. For example, a before of "12/30/40/5/7" must become
    // "12/30/40/6/7".
    expected[3] = QString::number(expected[3].toInt() + 1);
    QCOMPARE(sql.scalar(counts).toString(), expected.join(QLatin1Char('/')));
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PERMIT WHERE PERMIT_DESCRIPTION = '" + permit + "'").toInt(), 1);
    QCOMPARE(sql.scalar("SELECT COUNT(*) FROM PERMIT WHERE PERMIT_DESCRIPTION = 'Never added'").toInt(), 0);
    const QStringList log = wizlog::entries();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.last(), QStringLiteral("D [TLogger] Logger stop"));
    // The assessment save never ran, so no [RASave] line appears anywhere in the joined log.
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("[RASave]")));
}

// The details page refuses a missing name, a name already used, a missing scope and a missing
// author, in that order, and stays put.
void TestWizardLaunch::detailsChecks()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // An assessment name that already exists, used to trigger the duplicate refusal. The copy must
    // hold at least one assessment.
    const QString existing = sql.scalar(QStringLiteral("SELECT FIRST 1 RA_NAME FROM RISK_ASSESSMENT")).toString();
    QVERIFY(!existing.isEmpty());
    // One try at the details page. author false clears the author combo, and an empty message
    // means Next is expected to pass.
    struct Attempt
    {
        QString name, scope;
        bool author;
        QString message; // empty: Next goes on
    };
    // Each try fixes the previous refusal and breaks the next check. "   " is refused as empty,
    // existing + "!" is a new name, and a scope of blanks is refused as empty.
    const QList<Attempt> attempts = {
        {"   ", "Scope", true, "Field 'Risk Assessment Name' must have a value!"},
        {existing, "Scope", true, "Risk Assessment Name already exists!"},
        // The database compares names ignoring trailing blanks.
        {existing + " ", "Scope", true, "Risk Assessment Name already exists!"},
        {existing + "!", "  ", true, "Field 'Scope' must have a value!"},
        {"Brand new name", "Scope", false, "Field 'Author' must have a value!"},
        {"Brand new name", "Scope", true, {}},
    };
    QStringList pages;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // The references go to a column of 80 characters: the memo takes no more.
        setText(wiz, "mmReferences", QString(100, QLatin1Char('r')));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmReferences")->toPlainText(), QString(80, QLatin1Char('r')));
        for (const Attempt &a : attempts) {
            setText(wiz, "edRAName", a.name);
            setText(wiz, "mmScope", a.scope);
            // Index -1 clears the author, so the fifth try is refused for the author alone.
            chooseIndex(wiz, "cbAuthor", a.author ? 0 : -1);
            click(wiz, "btnNext");
            // After each Next the page is recorded: five refusals stay on tsDetails, and the last
            // try reaches tsHazards.
            pages << activePage(wiz);
        }
        // Back to the details and forward again keeps the hazard choices.
        auto *hazards = child<QTreeWidget>(wiz, "lvHazards");
        // A hazard is ticked, then Back and Next again. The tick must survive the trip through the
        // details page.
        tick(hazards, hazards->topLevelItem(0));
        click(wiz, "btnBack");
        QVERIFY(!child<QPushButton>(wiz, "btnBack")->isEnabled());
        click(wiz, "btnNext");
        QCOMPARE(hazards->topLevelItem(0)->checkState(0), Qt::Checked);
        // Yes is queued for the question Exit asks, so the wizard closes and reports the
        // assessment as not created.
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizRA"));
    QCOMPARE(pages, QStringList({"tsDetails", "tsDetails", "tsDetails", "tsDetails", "tsDetails", "tsHazards"}));
    QStringList expected;
    // Expected messages are the five refusal texts in attempt order, skipping the passing try,
    // followed by the two exit messages.
    for (const Attempt &a : attempts) {
        if (!a.message.isEmpty()) expected << a.message;
    }
    expected << "Are you sure?"
             << "Risk Assessment was NOT created";
    QCOMPARE(Messages::texts(), expected);
}

// Finish is one save: two parts the database refuses leave nothing of the assessment, the
// result page names both, and Back leads to the entries, all still there (also across Back and
// Next from the details page); corrected, Finish saves the whole. A hazard unticked after its
// entries were made keeps them while the wizard runs, ticked again they are back, and it is not
// saved while unticked.
void TestWizardLaunch::refusedPartsSaveNothingUntilCorrected()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    shelldb::Sql sql(p.path);
    // The first protective item and the first permit alphabetically are the ones the database will
    // refuse.
    const QString ppe = sql.scalar("SELECT FIRST 1 PPE_DESCRIPTION FROM PPE ORDER BY PPE_DESCRIPTION").toString();
    const QString permit =
        sql.scalar("SELECT FIRST 1 PERMIT_DESCRIPTION FROM PERMIT ORDER BY PERMIT_DESCRIPTION").toString();
    // These check constraints make the database reject any RA_HAZ_PPE row for that item and any
    // RA_PERMIT row for that permit. The first Finish therefore fails partway, after earlier
    // tables were written.
    sql.exec(QStringLiteral("ALTER TABLE RA_HAZ_PPE ADD CONSTRAINT CHK_TEST_PPE CHECK (PPE_DESCRIPTION <> '%1')").arg(ppe));
    sql.exec(QStringLiteral("ALTER TABLE RA_PERMIT ADD CONSTRAINT CHK_TEST_PERMIT CHECK (PERMIT_DESCRIPTION <> '%1')")
                 .arg(permit));
    // Four counts joined by '/': assessments, assessment hazards, people at risk links and
    // actions.
    const QString counts = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RISK_ASSESSMENT) || '/' || (SELECT COUNT(*) FROM RA_HAZARD) || '/' || "
        "(SELECT COUNT(*) FROM RA_HAZ_PAR) || '/' || (SELECT COUNT(*) FROM ACTION_LIST) FROM RDB$DATABASE");
    const QString before = sql.scalar(counts).toString();
    const QString name = QStringLiteral("Refused parts ") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QString hazardA, hazardB, firstResult, secondResult;
    bool backShown = false;

    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        setText(wiz, "edRAName", name);
        setText(wiz, "mmScope", "Stores");
        chooseIndex(wiz, "cbAuthor", 0);
        click(wiz, "btnNext");
        auto *hazards = child<QTreeWidget>(wiz, "lvHazards");
        auto *par = child<QTreeWidget>(wiz, "lvPAR");
        auto *ppes = child<QTreeWidget>(wiz, "lvPPE");
        QTreeWidgetItem *a = hazards->topLevelItem(0);
        QTreeWidgetItem *b = hazards->topLevelItem(1);
        hazardA = a->text(0);
        hazardB = b->text(0);
        tick(hazards, a);
        // Hazard a gets a rating, a person at risk and the protective item that will be refused.
        rate(wiz, "HTP", {"High", "Severe", "Intolerable", "Crushing", "Racking guards", "Tolerable"});
        par->topLevelItem(0)->setCheckState(0, Qt::Checked);
        row(ppes, ppe)->setCheckState(0, Qt::Checked);
        // Hazard b is ticked and rated, then unticked. Its entries stay in the wizard but must not
        // be saved.
        tick(hazards, b);
        rate(wiz, "HTP", {"Medium", "Minor", "Tolerable", "Trips", "Tidy aisles", "Trivial"});
        tick(hazards, b, false);

        // Back to the details and on again: ticks, ratings and lists are as they were.
        click(wiz, "btnBack");
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsHazards"));
        // After Back and Next the hazard list keeps a's tick and a's entries.
        QCOMPARE(a->checkState(0), Qt::Checked);
        hazards->setCurrentItem(a);
        QCOMPARE(text(wiz, "cbLikelihoodHTP"), QStringLiteral("High"));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmHTP")->toPlainText(), QStringLiteral("Crushing"));
        QCOMPARE(par->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(row(ppes, ppe)->checkState(0), Qt::Checked);

        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsPermits"));
        auto *permits = child<QTreeWidget>(wiz, "lvPermits");
        // The refused permit is ticked. Back and Next must keep its tick.
        row(permits, permit)->setCheckState(0, Qt::Checked);
        click(wiz, "btnBack");
        click(wiz, "btnNext");
        QCOMPARE(row(permits, permit)->checkState(0), Qt::Checked);
        // The unticked hazard's entries stay: ticked again, they are back.
        click(wiz, "btnBack");
        tick(hazards, b);
        // Ticking b again shows the Medium rating and "Trips" text entered before it was unticked.
        QCOMPARE(text(wiz, "cbLikelihoodHTP"), QStringLiteral("Medium"));
        QCOMPARE(child<QPlainTextEdit>(wiz, "mmHTP")->toPlainText(), QStringLiteral("Trips"));
        // b is unticked again before Finish, so only a may be saved.
        tick(hazards, b, false);
        // Four Nexts from the hazards page: permits, actions, procedure, notes. No actions were
        // added, and the actions page lets that pass.
        for (int i = 0; i < 4; ++i)
            click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsNotes"));
        // This Finish hits both constraints. The result page lists the refused parts instead of a
        // success text.
        click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        firstResult = text(wiz, "lblResult");
        shot(wiz, QStringLiteral("ra-finish-refused"));
        auto *back = child<QPushButton>(wiz, "btnBack");
        // After a refused Finish, Back must be visible and enabled. After success it is hidden.
        backShown = back->isVisible() && back->isEnabled();

        // Back to the notes, Finish again, then to the parts to take the refused ones out.
        click(wiz, "btnBack");
        QCOMPARE(activePage(wiz), QStringLiteral("tsNotes"));
        QCOMPARE(child<QPushButton>(wiz, "btnNext")->text(), QStringLiteral("Finish"));
        QVERIFY(child<QPushButton>(wiz, "btnNext")->isEnabled());
        // Three Backs from notes: procedure, actions, permits. The permit is still ticked there.
        for (int i = 0; i < 3; ++i)
            click(wiz, "btnBack");
        QCOMPARE(activePage(wiz), QStringLiteral("tsPermits"));
        QCOMPARE(row(permits, permit)->checkState(0), Qt::Checked);
        row(permits, permit)->setCheckState(0, Qt::Unchecked);
        click(wiz, "btnBack");
        // Selecting a, not ticking it, shows a's details so its refused protective item can be
        // unticked. a stays ticked.
        hazards->setCurrentItem(a);
        row(ppes, ppe)->setCheckState(0, Qt::Unchecked);
        // Five Nexts from hazards: permits, actions, procedure, notes, then Finish to the result
        // page.
        for (int i = 0; i < 5; ++i)
            click(wiz, "btnNext");
        QCOMPARE(activePage(wiz), QStringLiteral("tsResult"));
        secondResult = text(wiz, "lblResult");
        QVERIFY(child<QPushButton>(wiz, "btnBack")->isHidden());
        click(wiz, "btnExit");
    });
    p.runWizard(QStringLiteral("ActionWizRA"));

    const QStringList lines = firstResult.split(QLatin1Char('\n'));
    // Each refused part has its own line. The protective item is named with its hazard, then the
    // permit. The last line says nothing was saved.
    QCOMPARE(lines.mid(0, 2), QStringList({QStringLiteral("One of PPEs has not been added! (%1: %2)").arg(hazardA, ppe),
                                           QStringLiteral("One of Permits has not been added! (%1)").arg(permit)}));
    QVERIFY(lines.last().startsWith(QLatin1String("Nothing has been saved.")));
    QVERIFY(backShown);
    QCOMPARE(secondResult, QStringLiteral("Sucessfully added!"));
    const int n = sql.scalar(QStringLiteral("SELECT RA_NBR FROM RISK_ASSESSMENT WHERE RA_NAME = '%1'").arg(name)).toInt();
    QVERIFY(n > 0);
    // The refused Finish shows no message, only its result page. The one message is from the
    // second Finish.
    QCOMPARE(Messages::texts(),
             QStringList({QStringLiteral("Risk Assessment No. %1 was successfully created").arg(n)}));
    // Only the second Finish is kept: one assessment, one hazard with its person at risk.
    const QStringList was = before.split(QLatin1Char('/'));
    // Only the second Finish is counted: one assessment, one hazard (b was unticked), one person
    // at risk, no actions. For example, "10/20/30/40" must become "11/21/31/40".
    QCOMPARE(sql.scalar(counts).toString(), QStringLiteral("%1/%2/%3/%4")
                                                .arg(was.at(0).toInt() + 1)
                                                .arg(was.at(1).toInt() + 1)
                                                .arg(was.at(2).toInt() + 1)
                                                .arg(was.at(3)));
    // The saved hazard row is a's, with likelihood High and text Crushing.
    QCOMPARE(sql.scalar("SELECT LIKELIHOOD_HTP || CAST(HTP AS VARCHAR(20)) FROM RA_HAZARD WHERE RA_NBR = " +
                        QString::number(n)).toString(),
             QStringLiteral("HighCrushing"));
    // Every operation of the failed Finish kept its log line; the refused ones logged their errors.
    const QStringList log = wizlog::entries();
    // The failed Finish logged the assessment and hazard saves as successful, then started the two
    // refused saves. The second Finish's RASave follows them.
    QVERIFY(containsInOrder(log, {"D [TdmDM] [RASave] Successfully", "D [TdmDM] [RAHazardSave] Successfully",
                                  "D [TdmDM] [RAHazPPESave] Start", "D [TdmDM] [RAHazPARSave] Successfully",
                                  "D [TdmDM] [RAPermitSave] Start", "D [TdmDM] [RASave] Successfully"}));
    // Exactly one error line each. The second Finish no longer included the refused item or
    // permit.
    QCOMPARE(log.filter(QStringLiteral("E [TdmDM] [RAHazPPESave] Error: ")).size(), 1);
    QCOMPARE(log.filter(QStringLiteral("E [TdmDM] [RAPermitSave] Error: ")).size(), 1);
}

// Without the library every creating command says its record was not created; the
// import/export command says nothing.
void TestWizardLaunch::missingLibrary()
{
    Program p(shelldb::copy(true));
    QTemporaryDir empty;
    // The wizards are pointed at an empty temporary folder, so the library cannot be found there.
    p.wiring.wizards().setLibraryFolder(empty.path());
    // All five commands run. Only the four that create a record report it. ActionWizIE adds no
    // message, so four texts are expected.
    for (const char *c : {"ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA", "ActionWizIE"})
        p.runWizard(QLatin1String(c));
    QCOMPARE(Messages::texts(),
             QStringList({"Risk Assessment was NOT created", "DSE Assessment was NOT created",
                          "Accident Report No. was NOT created", "First Aid Record was NOT created"}));
    QCOMPARE(p.w.currentWorkspace(), Workspace::Home);
    // The library never ran, so no log file is written.
    QVERIFY(!QFile::exists(wizlog::path()));
}


namespace {

// Qt's warnings about its type registry, collected while the object lives.
struct TypeWarnings
{
    // Static because qInstallMessageHandler takes a plain function pointer. The handler lambda
    // captures nothing and reaches its state only through these members.
    static inline QStringList seen;
    // The handler that was active before, so output still reaches it and the destructor can put it
    // back.
    static inline QtMessageHandler previous = nullptr;
    TypeWarnings()
    {
        seen.clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Only warnings and worse count. Debug and info lines are ignored even when they
            // mention types, and matching ignores case.
            if (type != QtDebugMsg && type != QtInfoMsg &&
                (text.contains(QLatin1String("invalid type"), Qt::CaseInsensitive) ||
                 text.contains(QLatin1String("QMetaType"), Qt::CaseInsensitive)))
                seen << text;
            // Each message is passed on, so normal output continues while warnings are being
            // collected.
            if (previous)
                previous(type, context, text);
        });
    }
    // The previous handler is restored when the test leaves scope, so later tests do not collect
    // into seen.
    ~TypeWarnings() { qInstallMessageHandler(previous); }
};

} // namespace

// Every wizard twice in a row: the library is loaded once and stays, the types it used stay
// valid for the program and the next run, and each run's log is its own.
void TestWizardLaunch::eachWizardTwiceOnTheLoadedLibrary()
{
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    TypeWarnings warnings;
    // Five commands, each run twice, give ten wizards on the same program.
    const char *commands[] = {"ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA", "ActionWizIE"};
    for (int run = 0; run < 2; ++run) {
        for (const char *command : commands) {
            bool closed = false;
            onNextModal([&](QWidget *wiz) {
                QVERIFY(wiz);
                // The library must be loaded while a wizard runs. The check after each run shows
                // it stays loaded between runs.
                QVERIFY(libraryMapped());
                // One Next, then Exit. None of these runs reaches Finish, so none may create a
                // record.
                click(wiz, "btnNext");
                // Some wizards ask before leaving, some do not.
                click(wiz, "btnExit");
                // A wizard still open after the first Exit asked a question that was not answered
                // Yes. Yes is queued and Exit clicked again.
                if (wiz->isVisible()) {
                    Messages::answerNext(Messages::Answer::Yes);
                    click(wiz, "btnExit");
                }
                closed = !wiz->isVisible();
            });
            p.runWizard(QLatin1String(command));
            QVERIFY2(closed, command);
            QVERIFY(libraryMapped());
            const QStringList log = wizlog::entries();
            // Each run's log holds exactly one start line and ends with the stop line, so the log
            // file holds this run alone.
            QCOMPARE(log.count(QStringLiteral("D [TLogger] Logger start")), 1);
            QCOMPARE(log.last(), QStringLiteral("D [TLogger] Logger stop"));
        }
    }
    // Ten runs on the loaded library must raise no type-registry warning, whose text is printed on
    // failure.
    QVERIFY2(warnings.seen.isEmpty(), qPrintable(warnings.seen.join(QLatin1Char('\n'))));
    // The types the wizards used work on in the program.
    QCOMPARE(QVariant::fromValue(Qt::Checked).value<Qt::CheckState>(), Qt::Checked);
    // Qt::Alignment must also round-trip through QVariant after the wizards used it.
    QCOMPARE(QVariant::fromValue(Qt::Alignment(Qt::AlignCenter)).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    // No run created a record.
    QCOMPARE(Messages::texts().filter(QStringLiteral("was successfully created")), QStringList());
}

void TestWizardLaunch::refusedFieldsHaveBoldCaptions_data()
{
    // command is the launcher command. refused lists the field names in the order the refusal
    // messages give them.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("refused"); // as the messages name them, in order
    QTest::newRow("risk assessment") << "ActionWizRA" << QStringList{"Risk Assessment Name", "Scope", "Author"};
    QTest::newRow("DSE assessment") << "ActionWizDSE" << QStringList{"DSE User Name", "Equipment Id", "Assessor Name"};
    QTest::newRow("accident report") << "ActionWizAcc"
                                     << QStringList{"Author", "Tel. No.", "What happened", "Describe what happened"};
    QTest::newRow("first aid record") << "ActionWizFA" << QStringList{"Person Name",
                                                                      "Their Home Address",
                                                                      "Their Home Telephone No.",
                                                                      "Injury or Condition Treated",
                                                                      "Treatment",
                                                                      "Name of Care Provider"};
}

// A wizard that refuses to go on without a field said so beforehand: the caption of every field
// it refuses is bold, as in the editors. Walked as a user does: Next, fill what is refused, Next.
void TestWizardLaunch::refusedFieldsHaveBoldCaptions()
{
    QFETCH(QString, command);
    QFETCH(QStringList, refused);
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // Captures the field name from a refusal message, for example "Scope" from "Field 'Scope' must
    // have a value!".
    const QRegularExpression missing(QStringLiteral("^Field '(.*)' must have a value!$"));
    QStringList seen;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        // At most 30 Nexts. The loop stops once as many refusals were seen as expected. A Next
        // that says nothing moved to another page, so that round is skipped.
        for (int i = 0; i < 30 && seen.size() < refused.size(); ++i) {
            // Counted before the click, so only the messages this click produced are read.
            const qsizetype before = Messages::texts().size();
            click(wiz, "btnNext");
            const QStringList said = Messages::texts().mid(before);
            if (said.isEmpty()) continue;
            const QRegularExpressionMatch m = missing.match(said.first());
            QVERIFY2(m.hasMatch(), qPrintable(said.first()));
            seen << m.captured(1);
            // The refused field is expected to have focus after a refusal.
            QWidget *field = wiz->focusWidget();
            QVERIFY(field);
            // When focus is on a child of a combo box, such as an editable combo's line edit, the
            // combo is the field whose caption is looked for.
            if (qobject_cast<QComboBox *>(field->parentWidget())) field = field->parentWidget();
            QLabel *caption = nullptr;
            for (QLabel *l : wiz->findChildren<QLabel *>())
                if (l->buddy() == field) caption = l;
            QVERIFY2(caption, qPrintable(m.captured(1)));
            QVERIFY2(caption->font().bold(), qPrintable(caption->text()));
            // Fills the refused field so the next Next goes on. A combo takes its first entry, or
            // text when it has none. Line edits get "Filled" plus the round number, so each filled
            // field gets different text.
            if (auto *c = qobject_cast<QComboBox *>(field)) {
                if (c->count() > 0)
                    c->setCurrentIndex(0);
                else
                    c->setEditText(QStringLiteral("Filled"));
            } else if (auto *e = qobject_cast<QLineEdit *>(field)) {
                e->setText(QStringLiteral("Filled %1").arg(i));
            } else if (auto *t = qobject_cast<QPlainTextEdit *>(field)) {
                t->setPlainText(QStringLiteral("Filled"));
            } else {
                // A refused field of any other widget type fails the test, naming its class.
                QFAIL(field->metaObject()->className());
            }
        }
        // Yes is queued for the exit question, so the wizard closes once the refusals have been
        // walked.
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
    });
    p.runWizard(command);
    // Names and order must match the row.
    QCOMPARE(seen, refused);
}

void TestWizardLaunch::everyWizardFitsALaptopAndGrows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("firstPage");
    // steps is N in "Step 1 of N" on the first page. memo names a memo that must grow, or is empty
    // when none is checked.
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("memo");
    QTest::newRow("risk assessment") << "ActionWizRA" << "tsDetails" << 7 << "mmScope";
    QTest::newRow("DSE assessment") << "ActionWizDSE" << "tsMain" << 7 << "";
    QTest::newRow("accident report") << "ActionWizAcc" << "tsDetails" << 6 << "mmAddress";
    QTest::newRow("first aid record") << "ActionWizFA" << "tsDetails" << 5 << "mmHomeAddress";
    QTest::newRow("export/import") << "ActionWizIE" << "tsWelcome" << 4 << "";
}

// On a 1366 x 768 laptop, also with the display scaled to 125 %, every page of every wizard
// fits the screen; a larger window gives the pages, and their memos, the room.
void TestWizardLaunch::everyWizardFitsALaptopAndGrows()
{
    QFETCH(QString, command);
    QFETCH(QString, firstPage);
    QFETCH(int, steps);
    QFETCH(QString, memo);
    Program p(shelldb::copy(true));
    Watchdog watchdog;
    // Allowance for the window frame and title bar, taken off each screen size.
    const QSize frame(16, 40);
    // 1366 x 768 less the frame gives 1350 x 728 for the window itself.
    const QSize laptop = QSize(1366, 768) - frame;
    // At 125 % the screen offers four fifths of its pixels: 1366 * 4 / 5 = 1092 and 768 * 4 / 5 =
    // 614 in integers, so 1076 x 574 after the frame.
    const QSize scaled = QSize(1366 * 4 / 5, 768 * 4 / 5) - frame;
    bool drove = false;
    onNextModal([&](QWidget *wiz) {
        QVERIFY(wiz);
        QCOMPARE(text(wiz, firstPage + QStringLiteral("Step")), QStringLiteral("Step 1 of %1").arg(steps));
        // The page stack needs what its largest page needs.
        const QSize least = wiz->minimumSizeHint();
        // The least size the wizard can take must fit the scaled screen. The failure text shows
        // that size.
        QVERIFY2(least.width() <= scaled.width() && least.height() <= scaled.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        // The size the wizard opens at must fit the unscaled laptop screen.
        QVERIFY(wiz->width() <= laptop.width() && wiz->height() <= laptop.height());
        // Minimum and maximum differ, so the window can be resized.
        QVERIFY(wiz->maximumSize() != wiz->minimumSize());
        QWidget *pages = child(wiz, "pcWizard");
        QWidget *m = memo.isEmpty() ? nullptr : child(wiz, memo);
        const int pagesBefore = pages->height();
        const int memoBefore = m ? m->height() : 0;
        // The window grows by 120 x 150. QTRY_VERIFY waits for the layout to hand the extra room
        // to the page stack and the memo.
        wiz->resize(wiz->size() + QSize(120, 150));
        QTRY_VERIFY(pages->height() > pagesBefore);
        if (m) QTRY_VERIFY(m->height() > memoBefore);
        Messages::answerNext(Messages::Answer::Yes);
        click(wiz, "btnExit");
        drove = !wiz->isVisible();
    });
    p.runWizard(command);
    QVERIFY(drove);
}

// A failure inside an entry point does not leave the library: the call returns -1 having freed
// what it made, and the log says why.
void TestWizardLaunch::entryPointWithoutConnection()
{
    // The library is loaded straight from CRV_BIN_DIR, without the program's launcher and without
    // a database connection.
    QLibrary lib(QDir(qEnvironmentVariable("CRV_BIN_DIR")).filePath(QLatin1String(WizardLibrary::kName)));
    QVERIFY2(lib.load(), qPrintable(lib.errorString()));
    // The risk assessment entry point is resolved and cast to the creating call's type. A missing
    // symbol fails here.
    auto call = reinterpret_cast<CreatingWizardCall>(lib.resolve("RAWizardCall"));
    QVERIFY(call);
    // Called with qApp and two null pointers, the call must return -1 rather than open a wizard.
    QCOMPARE(call(qApp, nullptr, nullptr), -1);
    const QStringList log = wizlog::entries();
    // The whole log must be exactly these five lines: start, data module created, the error, then
    // the teardown in reverse order.
    QCOMPARE(log, QStringList({"D [TLogger] Logger start", "D [TdmDM] DataModule created",
                               "E [TdmDM] [RAWizardCall] Error: The database is not open",
                               "D [TdmDM] DataModule destroyed", "D [TLogger] Logger stop"}));
    // The failure is only logged, so nothing goes through the program's message service.
    QVERIFY(Messages::texts().isEmpty());
}

int main(int argc, char *argv[])
{
    // wizardTestMain runs the TestWizardLaunch slots and returns the result as the process exit
    // code.
    return wizardTestMain<TestWizardLaunch>(argc, argv);
}
#include "tst_wizardlaunch.moc"
