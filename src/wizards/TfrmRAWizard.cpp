/*
 * Builds a risk assessment wizard with pages for details, hazards, permits, actions, procedure,
 * notes and a result, and writes everything on the Next of the notes page. The details check also
 * refuses a name that is already used, and passing it reloads the hazard, protective-equipment and
 * people-at-risk lists; leaving the hazards page reloads the permits. addNewValue lets the
 * new-value dialog extend these lists. SaveRiskAssessment stores the assessment under a newly
 * generated number, then saves each ticked hazard's ratings, equipment, people at risk and
 * actions, then the ticked permits and the general actions. After the assessment itself, each
 * failure is reported and the remaining rows are still tried.
 */
#include "wizards/TfrmRAWizard.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "wizards/CheckList.h"
#include "wizards/CheckedDateEdit.h"
#include "wizards/RatingPage.h"
#include "wizards/TRAHazardStruct.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActions.h"
#include "wizards/TframeActionsHazard.h"
#include "wizards/TfrmNewValue.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

TfrmRAWizard::TfrmRAWizard(TdmDM &dm, QWidget *host)
    : WizardShell(dm, QStringLiteral("TfrmRAWizard"), EventStyle::Wizard, host)
{
    setWindowTitle(QStringLiteral("Risk Assessment Wizard"));
    setLogActionFinish(true);
    buildDetails();
    buildHazards();
    buildRest();
    // Only the name, scope and author are marked, matching what checkDetails enforces.
    WizardLayout::markRequired({edRAName, mmScope, cbAuthor});
    setRecordCaption(QStringLiteral("Risk Assessment No."));
    setFlow({.steps = {{.page = "tsDetails",
                        .next =
                            [this] {
                                // The lists are loaded only after the details pass, and again on
                                // each later forward pass through this page.
                                if (!checkDetails()) return false;
                                LoadHazards();
                                LoadPPEs();
                                LoadPARs();
                                return true;
                            }},
                       {.page = "tsHazards",
                        .next =
                            [this] {
                                // The permit list is refreshed each time the user moves forward
                                // from the hazards page.
                                LoadPermits();
                                return true;
                            }},
                       {.page = "tsPermits"},
                       {.page = "tshActions", .next = [this] { return frameActions->ValidData(); }},
                       {.page = "tsProcedure"},
                       finishStep("tsNotes", [this] { SaveRiskAssessment(); }),
                       {.page = "tsResult"}},
             .finishCaption = true});
    // Wide enough for the seven tabs of a hazard without scrolling them.
    setInitialSize(QSize(1000, 680));
}

TfrmRAWizard::~TfrmRAWizard() = default;

void TfrmRAWizard::buildDetails()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsDetails"), QStringLiteral("Risk Assessment Details"));
    QWidget *p = page(QStringLiteral("tsDetails"));
    cbRAType = WizardLayout::dropDown(
        "cbRAType",
        {QStringLiteral("General"), QStringLiteral("Task"), QStringLiteral("Location"), QStringLiteral("Other")}, 0, p);
    edRAName = new QLineEdit(p);
    edRAName->setObjectName(QStringLiteral("edRAName"));
    edRAName->setMaxLength(80);
    mmScope = new QPlainTextEdit(p);
    mmScope->setObjectName(QStringLiteral("mmScope"));
    // Departments, locations and authors stay empty until LoadRec fills them.
    cbDepartment = WizardLayout::dropDown("cbDepartment", {}, -1, p);
    cbLocation = WizardLayout::dropDown("cbLocation", {}, -1, p);
    cbActivityFrequency = WizardLayout::dropDown(
        "cbActivityFrequency", {QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly")}, -1, p);
    cbStatus = WizardLayout::dropDown(
        "cbStatus", {QStringLiteral("Draft"), QStringLiteral("Completed"), QStringLiteral("Under Review")}, 0, p);
    dtStatusDate = new CheckedDateEdit(true, p);
    dtStatusDate->setObjectName(QStringLiteral("dtStatusDate"));
    cbAuthor = WizardLayout::dropDown("cbAuthor", {}, -1, p);
    dtLastReviewDate = new CheckedDateEdit(false, p);
    dtLastReviewDate->setObjectName(QStringLiteral("dtLastReviewDate"));
    dtNextReviewDate = new CheckedDateEdit(true, p);
    dtNextReviewDate->setObjectName(QStringLiteral("dtNextReviewDate"));
    mmReferences = new QPlainTextEdit(p);
    mmReferences->setObjectName(QStringLiteral("mmReferences"));
    // REFERENCE holds 80 characters.
    WizardLayout::limitLength(mmReferences, 80);
    for (QPlainTextEdit *m : {mmScope, mmReferences})
        m->setTabChangesFocus(true);

    auto *g = new QGridLayout;
    // Each entry gives a label, its control and the row, column and span passed to addField.
    // Fields at columns 0 and 2 share a row side by side.
    struct Field
    {
        const char *label;
        QWidget *control;
        int row, column, span;
    };
    const Field fields[] = {{"Risk Assessment Type", cbRAType, 0, 0, 1},
                            {"Risk Assessment Name", edRAName, 1, 0, 3},
                            {"Scope", mmScope, 2, 0, 3},
                            {"Department", cbDepartment, 3, 0, 1},
                            {"Location", cbLocation, 3, 2, 1},
                            {"Activity Frequency", cbActivityFrequency, 4, 0, 1},
                            {"Status", cbStatus, 4, 2, 1},
                            {"Status Date", dtStatusDate, 5, 0, 1},
                            {"Author", cbAuthor, 5, 2, 1},
                            {"Last Review Date", dtLastReviewDate, 6, 0, 1},
                            {"Next Review Date", dtNextReviewDate, 6, 2, 1},
                            {"References", mmReferences, 7, 0, 3}};
    for (const Field &f : fields)
        WizardLayout::addField(g, QLatin1String(f.label), f.control, f.row, f.column, f.span);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // Scope gets three parts of the spare height to the references' one; for example, 80 spare
    // pixels become 60 and 20.
    g->setRowStretch(2, 3);
    g->setRowStretch(7, 1);
    g->setHorizontalSpacing(10);
    v->addLayout(g, 1);
}

void TfrmRAWizard::buildRest()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsPermits"), QStringLiteral("Select required Permits"));
    clPermits = new CheckList(QStringLiteral("Permits"), QStringLiteral("Required Permit"), events(),
                              page(QStringLiteral("tsPermits")));
    v->addWidget(clPermits, 1);
    connect(clPermits, &CheckList::newRequested, this, [this] { guarded(events(), [this] { addNewValue(2); }); });

    v = addPage(QStringLiteral("tshActions"));
    frameActions = new TframeActions(dm(), page(QStringLiteral("tshActions")));
    frameActions->setCaption(QStringLiteral("Create Actions for Risk Assessment"));
    v->addWidget(frameActions, 1);

    v = addPage(QStringLiteral("tsProcedure"), QStringLiteral("Procedure"));
    mmProcedure = new QPlainTextEdit(page(QStringLiteral("tsProcedure")));
    mmProcedure->setObjectName(QStringLiteral("mmProcedure"));
    v->addWidget(mmProcedure, 1);

    v = addPage(QStringLiteral("tsNotes"), QStringLiteral("Notes"));
    mmNotes = new QPlainTextEdit(page(QStringLiteral("tsNotes")));
    mmNotes->setObjectName(QStringLiteral("mmNotes"));
    v->addWidget(mmNotes, 1);

    lblResult = addResultPage(QStringLiteral("Sucessfully added!"));
}

void TfrmRAWizard::Init()
{
    // Status and next review dates start unticked, and all three dates are set to today.
    dtStatusDate->setDate(Clock::today());
    dtStatusDate->setChecked(false);
    dtLastReviewDate->setDate(Clock::today());
    dtNextReviewDate->setDate(Clock::today());
    dtNextReviewDate->setChecked(false);
    m_created = 2;
    frameActions->FrameInit();
}

void TfrmRAWizard::LoadRec()
{
    logStart(QStringLiteral("LoadRec"));
    dm().trQuery.ensureStarted();
    const QStringList departments = dm().qDepartments();
    QStringList locations, authors;
    for (const auto &l : dm().qLocations())
        locations << l.first;
    for (const auto &a : dm().qAuthors())
        authors << a.first;
    // Each box ends with no preselection, so an author must be picked for checkDetails to pass.
    // Only the first element of each location and author pair is shown.
    for (const auto &[box, items] :
         {std::pair{cbDepartment, departments}, std::pair{cbLocation, locations}, std::pair{cbAuthor, authors}}) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
    }
    logFinish(QStringLiteral("LoadRec"));
}

// --- Pages -----------------------------------------------------------------------------------

bool TfrmRAWizard::checkDetails()
{
    // Focus moves to the control first, then the message is shown; returning false holds the
    // wizard on the details page.
    auto refuse = [](QWidget *control, const QString &message) {
        control->setFocus();
        Messages::error(message);
        return false;
    };
    if (edRAName->text().trimmed().isEmpty())
        return refuse(edRAName, QStringLiteral("Field 'Risk Assessment Name' must have a value!"));
    // A true result from qRANameCheck means the name is taken, as TfrmRAName also reads it.
    if (dm().qRANameCheck(edRAName->text()))
        return refuse(edRAName, QStringLiteral("Risk Assessment Name already exists!"));
    if (mmScope->toPlainText().trimmed().isEmpty())
        return refuse(mmScope, QStringLiteral("Field 'Scope' must have a value!"));
    if (cbAuthor->currentIndex() < 0) return refuse(cbAuthor, QStringLiteral("Field 'Author' must have a value!"));
    return true;
}

void TfrmRAWizard::LoadPermits()
{
    logStart(QStringLiteral("LoadPermits"));
    clPermits->reload(
        dm().listQuery(QStringLiteral("select PERMIT_DESCRIPTION from PERMIT order by PERMIT_DESCRIPTION")));
    logFinish(QStringLiteral("LoadPermits"));
}

void TfrmRAWizard::LoadPPEs()
{
    logStart(QStringLiteral("LoadPPEs"));
    clPPE->reload(dm().listQuery(QStringLiteral("select PPE_DESCRIPTION from PPE order by PPE_DESCRIPTION")));
    logFinish(QStringLiteral("LoadPPEs"));
}

void TfrmRAWizard::LoadPARs()
{
    logStart(QStringLiteral("LoadPARs"));
    clPAR->reload(dm().listQuery(QStringLiteral("select PAR_DESCRIPTION from PEOPLE_AT_RISK order by PAR_DESCRIPTION")));
    logFinish(QStringLiteral("LoadPARs"));
}

void TfrmRAWizard::addNewValue(int kind)
{
    // The array is indexed by kind - 1, so only kinds 1 to 4 have a message.
    static const char *const failures[] = {"Adding new Hazard failed!", "Adding new Permit failed!",
                                           "Adding new Personal Protection and Safety Equipment failed!",
                                           "Adding new People at Risk failed!"};
    QString value;
    const int result = TfrmNewValue::execute(dm(), kind, this, &value);
    // For example, a failed permit save (kind 2) shows failures[1], "Adding new Permit failed!". A
    // cancel returns quietly on the next test.
    if (result == TfrmNewValue::ResultAbort) {
        Messages::error(QLatin1String(failures[kind - 1]));
        return;
    }
    if (result != TfrmNewValue::ResultOk) return;
    // A hazard gets a new hazard row; the other kinds get a new entry in their check list.
    switch (kind) {
    case TfrmNewValue::Hazard:
        addHazardRow(value);
        break;
    case TfrmNewValue::Permit:
        clPermits->addText(value);
        break;
    case TfrmNewValue::PPE:
        clPPE->addText(value);
        break;
    case TfrmNewValue::PAR:
        clPAR->addText(value);
        break;
    default:
        break;
    }
}

// --- Finish ----------------------------------------------------------------------------------

void TfrmRAWizard::SaveRiskAssessment()
{
    logStart(QStringLiteral("SaveRiskAssessment"));
    // The number is drawn before the save, stored in m_newNumber and used as the key for every
    // child row below.
    const int number = dm().GenRANBR();
    m_newNumber = number;

    TRiskAssessment ra;
    ra.RA_NBR = number;
    ra.riskAssessmentType = cbRAType->currentText();
    ra.name = edRAName->text();
    ra.scope = mmScope->toPlainText();
    ra.departmentName = cbDepartment->currentText();
    ra.locationName = cbLocation->currentText();
    ra.activityFrequency = cbActivityFrequency->currentText();
    ra.reference = mmReferences->toPlainText();
    ra.process = mmProcedure->toPlainText();
    ra.notes = mmNotes->toPlainText();
    ra.status = cbStatus->currentText();
    ra.statusDate = dtStatusDate->chosenDate();
    ra.author = cbAuthor->currentText();
    ra.lastReviewDate = dtLastReviewDate->date();
    ra.nextReviewDate = dtNextReviewDate->chosenDate();
    // outstandingAction is always written as No here.
    ra.outstandingAction = QStringLiteral("No");
    // If the assessment itself fails, none of its hazards, permits or actions are attempted.
    if (!dm().RASave(ra)) {
        failed("Risk Assessment has not been added!", {});
        logFinish(QStringLiteral("SaveRiskAssessment"));
        return;
    }
    saved(QStringLiteral("risk assessment"), QStringLiteral("risk assessments"));

    // Only ticked rows are saved. Column 0 holds the hazard name, which keys that hazard's
    // equipment, people at risk and actions.
    for (int i = 0; i < lvHazards->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvHazards->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked) continue;
        const QString hazard = row->text(0);
        const TRAHazardStruct &h = hazardOf(row);
        if (dm().RAHazardSave(number, hazard, h.ratings()))
            saved(QStringLiteral("hazard"), QStringLiteral("hazards"));
        else
            failed("One of Hazards has not been added!", hazard);
        // Equipment, people at risk and actions are still tried when the hazard row failed, and
        // each failure names the hazard and item.
        for (const QString &ppe : h.PPEs) {
            if (dm().RAHazPPESave(number, hazard, ppe))
                saved(QStringLiteral("item of protective equipment"), QStringLiteral("items of protective equipment"));
            else
                failed("One of PPEs has not been added!", hazard + QStringLiteral(": ") + ppe);
        }
        for (const QString &par : h.peopleAtRisk) {
            if (dm().RAHazPARSave(number, hazard, par))
                saved(QStringLiteral("person at risk"), QStringLiteral("people at risk"));
            else
                failed("One of Peoples at Risk has not been added!", hazard + QStringLiteral(": ") + par);
        }
        for (const TActionRec &a : h.actions) {
            TActionLinks links;
            links.raHazRaNbr = number;
            links.raHazHazDescription = hazard;
            // For number 12 and hazard Noise, the description is "RA Haz: 12 Noise"; anything
            // longer is cut to 80 characters.
            const QString description =
                QStringLiteral("RA Haz: ") + QString::number(number) + QLatin1Char(' ') + hazard;
            // Each action draws its own number from GenALNBR and is linked to the assessment and
            // hazard through links, tagged RAH.
            if (dm().ActionSave(dm().GenALNBR(), a, description.left(80), QStringLiteral("RAH"), links))
                saved(QStringLiteral("hazard action"), QStringLiteral("hazard actions"));
            else
                failed("One of Hazard Actions has not been saved!", hazard);
        }
    }
    // Only the permits ticked in the check list are saved, each under the assessment number.
    for (const QString &permit : clPermits->checkedTexts()) {
        if (dm().RAPermitSave(number, permit))
            saved(QStringLiteral("permit"), QStringLiteral("permits"));
        else
            failed("One of Permits has not been added!", permit);
    }
    // The general actions are keyed by the assessment number and name. On success, the frame's
    // count is reported.
    if (frameActions->SaveRAActions(number, ra.name))
        saved(QStringLiteral("action"), QStringLiteral("actions"), frameActions->count());
    else
        failed("One of Actions has not been added!", {});
    logFinish(QStringLiteral("SaveRiskAssessment"));
}
