/*
 * Builds the accident report wizard. Its pages cover the author and incident, the kind of accident
 * and RIDDOR status, the injured persons, corrective actions, additional information and a result,
 * and the flow sets which check guards each step. Each step's next function must return true
 * before the shell moves on. Leaving the second page also runs LoadPersons, and the actions page
 * relies on TframeActions::ValidData. LoadRec fills the author, department and care provider lists
 * and keeps each author's appointment by index for authorChosen. SaveAccidentReport saves the
 * accident under a new number, then every ticked person, an optional first aid record for each,
 * and the actions.
 */
#include "wizards/TfrmARWizard.h"

#include "data/AccidentAnswers.h"
#include "data/Clock.h"
#include "data/Messages.h"
#include "wizards/CheckedDateEdit.h"
#include "wizards/TIPStruct.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActions.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

using AccidentAnswers::Question;
using AccidentAnswers::Spelling;

// The wizard's own wording of the answers (see AccidentAnswers).
const QStringList kYesNo = AccidentAnswers::answers(Question::AtYourAddress, Spelling::Wizard);
const QStringList kWhere = AccidentAnswers::answers(Question::Where, Spelling::Wizard);
const QStringList kWhatHappened = AccidentAnswers::answers(Question::WhatHappened, Spelling::Wizard);
const QStringList kHowReported = AccidentAnswers::answers(Question::HowReported, Spelling::Wizard);
// The column the department answer goes to.
constexpr int kWhichDepartmentLength = 60;

// maxLength stops typing past the given count, for example 80 characters for the job title.
QLineEdit *edit(const char *name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// Tab moves focus instead of inserting a tab, so the form can be walked with the keyboard. The
// minimum height is the given number of text lines plus 12 pixels. For example, with 15-pixel line
// spacing a 6-line memo is at least 102 pixels.
QPlainTextEdit *TfrmARWizard::memo(const char *name, int lines, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    const QFontMetrics fm(m->font());
    m->setMinimumHeight(fm.lineSpacing() * lines + 12);
    return m;
}

// The label shares the control's parent and is made its buddy, so the label's mnemonic moves focus
// to the control. It is returned so callers can wrap or retitle it.
QLabel *TfrmARWizard::formRow(QFormLayout *form, const QString &label, QWidget *control)
{
    auto *l = new QLabel(label, control->parentWidget());
    l->setBuddy(control);
    form->addRow(l, control);
    return l;
}

// Walks every QFormLayout under root, including those inside group boxes, and collects each row's
// label widget. Every label then gets the widest label's size hint as its minimum width, so the
// answer columns of separate groups on one page line up. Rows with no label widget are skipped.
void TfrmARWizard::alignLabels(QWidget *root)
{
    QList<QWidget *> labels;
    int width = 0;
    for (QFormLayout *f : root->findChildren<QFormLayout *>()) {
        for (int row = 0; row < f->rowCount(); ++row) {
            QLayoutItem *item = f->itemAt(row, QFormLayout::LabelRole);
            if (item && item->widget()) {
                labels << item->widget();
                width = qMax(width, item->widget()->sizeHint().width());
            }
        }
    }
    for (QWidget *l : labels)
        l->setMinimumWidth(width);
}

// setOpenExternalLinks lets the label open its anchor in the system browser. The note under it is
// a second plain label with no spacing between the two.
QWidget *TfrmARWizard::guidanceLink(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *link = new QLabel(QStringLiteral("<a href=\"https://www.hse.gov.uk/riddor/\">Browse F2508 Guidance Notes at "
                                           "the HSE</a>"),
                            w);
    link->setObjectName(QStringLiteral("lnkGuidance"));
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    v->addWidget(link);
    v->addWidget(new QLabel(QStringLiteral("(You must have an active internet connection)"), w));
    return w;
}

// The shell's own event style is None, while drop-down changes are logged through the separate
// m_dropDownEvents with the Wizard style.
TfrmARWizard::TfrmARWizard(TdmDM &dm, QWidget *host)
    : WizardShell(dm, QStringLiteral("TfrmARWizard"), EventStyle::None, host),
      m_dropDownEvents{&dm.logger(), QStringLiteral("TfrmARWizard"), EventStyle::Wizard}
{
    setWindowTitle(QStringLiteral("Accident Report Wizard"));
    buildDetails();
    buildMore();
    buildPersons();
    buildRest();
    // These are the controls marked as required on screen; the page checks below enforce only some
    // of them.
    WizardLayout::markRequired({cbAuthor, edTelNbr, edJobTitle, cbWhatHappened, mmDescribe, mmHomeAddress, edHomeTel,
                                cbWasThePerson, mmWasThePersonDetails, edInjury, edPartOfBody, cbWasTheInjury,
                                mmTreatment, cbCareProvider});
    // Labels are aligned after every page is built, since alignLabels only sees form rows that
    // already exist.
    for (const char *name : {"tsDetails", "tsMore", "tsPersons"})
        alignLabels(page(QLatin1String(name)));
    setRecordCaption(QStringLiteral("Accident No."));
    // Steps follow page order. On tsMore, LoadPersons runs only after checkMore passes, so a
    // refused page never reaches the persons page.
    setFlow({.steps = {{.page = "tsDetails", .next = [this] { return checkDetails(); }},
                       {.page = "tsMore",
                        .next =
                            [this] {
                                if (!checkMore()) return false;
                                LoadPersons();
                                return true;
                            }},
                       {.page = "tsPersons", .next = [this] { return checkPersons(); }},
                       {.page = "tshActions", .next = [this] { return frameActions->ValidData(); }},
                       finishStep("tsInfo", [this] { SaveAccidentReport(); }),
                       {.page = "tsResult"}}});
    setInitialSize(QSize(860, 680));
}

TfrmARWizard::~TfrmARWizard() = default;

// selected -1 leaves nothing chosen, which the page checks treat as unanswered. Index changes are
// logged under the combo's object name only when neither m_loading nor m_closingGuard is set, so
// fills such as LoadRec's are not logged as user choices.
QComboBox *TfrmARWizard::dropDown(const char *name, const QStringList &items, int selected, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(selected);
    c->setMinimumWidth(200);
    const QString sender = QLatin1String(name);
    connect(c, &QComboBox::currentIndexChanged, this, [this, sender] {
        if (!m_loading && !m_closingGuard)
            m_dropDownEvents.event(sender);
    });
    return c;
}

void TfrmARWizard::buildDetails()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsDetails"), QStringLiteral("Accident Details"));
    QWidget *p = page(QStringLiteral("tsDetails"));

    auto *you = new QGroupBox(QStringLiteral("About you (the Author)"), p);
    auto *f = new QFormLayout(you);
    // cbAuthor starts empty and unselected; LoadRec fills it.
    cbAuthor = dropDown("cbAuthor", {}, -1, you);
    edJobTitle = edit("edJobTitle", 80, you);
    edTelNbr = edit("edTelNbr", 80, you);
    formRow(f, QStringLiteral("What is your name"), cbAuthor);
    formRow(f, QStringLiteral("What is your job title"), edJobTitle);
    formRow(f, QStringLiteral("What is your telephone number"), edTelNbr);
    v->addWidget(you);

    auto *incident = new QGroupBox(QStringLiteral("About the incident"), p);
    f = new QFormLayout(incident);
    dtIncidentDate = new QDateEdit(incident);
    dtIncidentDate->setObjectName(QStringLiteral("dtIncidentDate"));
    dtIncidentDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtIncidentDate->setCalendarPopup(true);
    tmIncidentTime = new QTimeEdit(incident);
    tmIncidentTime->setObjectName(QStringLiteral("tmIncidentTime"));
    tmIncidentTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // It starts at index 1, the second yes/no answer, which is the answer for which showAddress
    // shows the location rows.
    cbAtYourAddress = dropDown("cbAtYourAddress", kYesNo, 1, incident);
    cbDepartment = dropDown("cbDepartment", {}, -1, incident);
    cbWhere = dropDown("cbWhere", kWhere, -1, incident);
    edLocalAuthority = edit("edLocalAuthority", 80, incident);
    mmAddress = memo("mmAddress", 3, incident);
    for (QWidget *w : {static_cast<QWidget *>(dtIncidentDate), static_cast<QWidget *>(tmIncidentTime)})
        w->setMaximumWidth(140);
    formRow(f, QStringLiteral("On what date did the incident happen"), dtIncidentDate);
    formRow(f, QStringLiteral("At what time did the incident happen"), tmIncidentTime);
    formRow(f, QStringLiteral("Did the incident happen at your address"), cbAtYourAddress);
    // The two long questions wrap at the width of the question column.
    formRow(f, QStringLiteral("In which department, or where on the premises, did the incident happen"), cbDepartment)
        ->setWordWrap(true);
    formRow(f, QStringLiteral("Where did the incident happen"), cbWhere);
    formRow(f, QStringLiteral("If you don't know the postcode, give the name of the local authority"), edLocalAuthority)
        ->setWordWrap(true);
    lblAddress = formRow(f, QStringLiteral("Give the name, address and postcode"), mmAddress);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    v->addWidget(incident, 1);
    pnlAddress = incident;

    // Choosing an author copies its stored appointment into the job title, and either location
    // answer re-runs showAddress.
    connect(cbAuthor, &QComboBox::currentIndexChanged, this, [this] { guarded(events(), [this] { authorChosen(); }); });
    for (QComboBox *c : {cbAtYourAddress, cbWhere})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { guarded(events(), [this] { showAddress(); }); });
    // Run once here so the row visibility matches the initial answers before the page is first
    // shown.
    showAddress();
}

void TfrmARWizard::buildMore()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsMore"), QStringLiteral("Accident Details"));
    QWidget *p = page(QStringLiteral("tsMore"));

    auto *kind = new QGroupBox(QStringLiteral("About the kind of accident or dangerous occurrence"), p);
    auto *f = new QFormLayout(kind);
    cbWhatHappened = dropDown("cbWhatHappened", kWhatHappened, -1, kind);
    edDangerousOccurrence = edit("edDangerousOccurrence", 80, kind);
    mmDescribe = memo("mmDescribe", 6, kind);
    formRow(f, QStringLiteral("Which best describes what happened"), cbWhatHappened);
    formRow(f, QStringLiteral("Dangerous occurrence No."), edDangerousOccurrence);
    // The guidance link sits in the field column under an empty label text.
    f->addRow(QString(), guidanceLink(kind));
    formRow(f, QStringLiteral("Describe what happened"), mmDescribe);
    v->addWidget(kind, 1);

    auto *riddor = new QGroupBox(QStringLiteral("RIDDOR"), p);
    f = new QFormLayout(riddor);
    // cbRIDDOR also starts at the second yes/no answer.
    cbRIDDOR = dropDown("cbRIDDOR", kYesNo, 1, riddor);
    cbHowReported = dropDown("cbHowReported", kHowReported, -1, riddor);
    dtReportDate = new CheckedDateEdit(true, riddor);
    dtReportDate->setObjectName(QStringLiteral("dtReportDate"));
    formRow(f, QStringLiteral("RIDDOR Reportable"), cbRIDDOR);
    formRow(f, QStringLiteral("How it was reported"), cbHowReported);
    formRow(f, QStringLiteral("Report Date"), dtReportDate);
    v->addWidget(riddor);
}

void TfrmARWizard::buildRest()
{
    // The actions page is added without a title and holds only the TframeActions frame.
    QVBoxLayout *v = addPage(QStringLiteral("tshActions"));
    frameActions = new TframeActions(dm(), page(QStringLiteral("tshActions")));
    frameActions->setCaption(QStringLiteral("Create Actions for Accident Report"));
    v->addWidget(frameActions, 1);

    v = addPage(QStringLiteral("tsInfo"), QStringLiteral("Additional Information"));
    mmInfo = memo("mmInfo", 4, page(QStringLiteral("tsInfo")));
    v->addWidget(mmInfo, 1);

    // The returned label is kept as lblResult.
    lblResult = addResultPage(QStringLiteral("Accident Report sucessfully added"));
}

// The report date defaults to today but starts unchecked. FrameInit fills the action panel's
// category and owner lists.
void TfrmARWizard::Init()
{
    dtReportDate->setDate(Clock::today());
    dtReportDate->setChecked(false);
    m_created = 2;
    frameActions->FrameInit();
}

// The incident date and time are set to the moment the wizard is first shown, with seconds
// dropped; later shows keep whatever the user entered.
void TfrmARWizard::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        const QDateTime now = Clock::now();
        dtIncidentDate->setDate(now.date());
        tmIncidentTime->setTime(QTime(now.time().hour(), now.time().minute()));
    }
    WizardShell::showEvent(event);
}

// authors and m_appointments are built in step, so an author's index in cbAuthor also indexes its
// appointment; only each location's second field is listed.
void TfrmARWizard::LoadRec()
{
    logStart(QStringLiteral("LoadRec"));
    dm().trQuery.ensureStarted();
    QStringList authors, locations;
    m_appointments.clear();
    for (const auto &a : dm().qAuthors()) {
        authors << a.first;
        m_appointments << a.second;
    }
    for (const auto &l : dm().qLocations())
        locations << l.second;
    // m_loading blocks authorChosen and drop-down logging while the three lists are refilled, and
    // each list is left with nothing selected.
    m_loading = true;
    // The same author list feeds cbCareProvider.
    for (const auto &[box, items] : {std::pair{cbAuthor, authors}, std::pair{cbDepartment, locations},
                                     std::pair{cbCareProvider, authors}}) {
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
    }
    m_loading = false;
    logFinish(QStringLiteral("LoadRec"));
}

void TfrmARWizard::authorChosen()
{
    // Index -1 is what clearing or resetting the list produces. QList::value returns an empty
    // string for an index past m_appointments.
    if (m_loading || cbAuthor->currentIndex() < 0)
        return;
    edJobTitle->setText(m_appointments.value(cbAuthor->currentIndex()));
}

void TfrmARWizard::showAddress()
{
    // pnlAddress is the incident group whose layout buildDetails made a QFormLayout, so the cast
    // holds.
    auto *f = static_cast<QFormLayout *>(pnlAddress->layout());
    // The where, local authority and address rows show only when the second answer of
    // cbAtYourAddress is chosen.
    const bool elsewhere = cbAtYourAddress->currentIndex() == 1;
    for (QWidget *w : {static_cast<QWidget *>(cbWhere), static_cast<QWidget *>(edLocalAuthority),
                       static_cast<QWidget *>(mmAddress)})
        f->setRowVisible(w, elsewhere);
    // Choosing the third where answer switches the address label to asking for details instead of
    // an address.
    lblAddress->setText(cbWhere->currentIndex() == 2 ? QStringLiteral("Give details of where it happened")
                                                     : QStringLiteral("Give the name, address and postcode"));
}

// --- Pages -----------------------------------------------------------------------------------

namespace {

// Focus moves to the control before the message, and the false result keeps the wizard on its
// page.
bool refuse(QWidget *control, const QString &message)
{
    control->setFocus();
    Messages::error(message);
    return false;
}

} // namespace

// Checks run in the order shown and stop at the first gap; text made only of spaces counts as
// empty.
bool TfrmARWizard::checkDetails()
{
    if (cbAuthor->currentIndex() < 0)
        return refuse(cbAuthor, QStringLiteral("Field 'Author' must have a value!"));
    if (edTelNbr->text().trimmed().isEmpty())
        return refuse(edTelNbr, QStringLiteral("Field 'Tel. No.' must have a value!"));
    if (edJobTitle->text().trimmed().isEmpty())
        return refuse(edJobTitle, QStringLiteral("Field 'Job Title' must have a value!"));
    return true;
}

bool TfrmARWizard::checkMore()
{
    if (cbWhatHappened->currentIndex() < 0)
        return refuse(cbWhatHappened, QStringLiteral("Field 'What happened' must have a value!"));
    if (mmDescribe->toPlainText().trimmed().isEmpty())
        return refuse(mmDescribe, QStringLiteral("Field 'Describe what happened' must have a value!"));
    return true;
}

// Only ticked rows are checked, so unticked persons may stay incomplete; ValidPerson gives its own
// message and return value.
bool TfrmARWizard::checkPersons()
{
    for (int i = 0; i < lvPersons->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvPersons->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked && !ValidPerson(row))
            return false;
    }
    return true;
}

// --- Finish ----------------------------------------------------------------------------------

void TfrmARWizard::SaveAccidentReport()
{
    logStart(QStringLiteral("SaveAccidentReport"));
    // The number is drawn before the save and kept in m_newNumber; the same number links the
    // persons, first aid records and actions.
    const int number = dm().GenARNBR();
    m_newNumber = number;

    TAccidentRec a;
    a.accidentNbr = number;
    a.authorName = cbAuthor->currentText();
    a.authorJobTitle = edJobTitle->text();
    a.authorTelNbr = edTelNbr->text();
    a.incidentDate = dtIncidentDate->date();
    a.incidentTime = tmIncidentTime->time();
    a.didIncidentHappenAtOrg = cbAtYourAddress->currentText();
    a.whereDidIncidentHappen = cbWhere->currentText();
    a.incidentAddr = mmAddress->toPlainText();
    a.localAuthority = edLocalAuthority->text();
    // "Department - location" can be longer than the column: the accident is not lost for it.
    a.whichDepartment = cbDepartment->currentText().left(kWhichDepartmentLength);
    a.whatHappened = cbWhatHappened->currentText();
    a.dangerousOccurrenceNbr = edDangerousOccurrence->text();
    // The height of fall is always saved empty.
    a.heightOfFall = QLatin1String("");
    a.describeWhatHappened = mmDescribe->toPlainText();
    a.riddorReportable = cbRIDDOR->currentText();
    a.reportDate = dtReportDate->chosenDate();
    a.riddorHowReported = cbHowReported->currentText();
    a.additionalInformation = mmInfo->toPlainText();
    // If the accident is not saved, nothing that depends on it is attempted: the finish is logged
    // and the method returns.
    if (!dm().AccidentSave(a)) {
        failed("Accident report has not been saved!", {});
        logFinish(QStringLiteral("SaveAccidentReport"));
        return;
    }
    saved(QStringLiteral("accident report"), QStringLiteral("accident reports"));

    // A person that fails to save is reported, but its first aid record and the later persons are
    // still tried.
    for (int i = 0; i < lvPersons->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvPersons->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const TIPStruct &s = personOf(row);
        // Gender and the other choices are held as combo indexes and turned back into text through
        // the matching combo's items.
        const QString gender = cbGender->itemText(s.gender);
        TInjuredPersonRec ip;
        ip.accidentNbr = number;
        ip.personName = row->text(0);
        ip.empNbr = s.empNbr;
        ip.personAddr = s.homeAddress;
        ip.telNbr = s.homeTel;
        ip.age = s.age;
        ip.gender = gender;
        ip.jobTitle = s.jobTitle;
        ip.departmentName = s.department;
        ip.wasThePerson = cbWasThePerson->itemText(s.wasThePerson);
        ip.wasThePersonDetails = s.wasThePersonDetails;
        ip.injury = s.injury;
        ip.partOfBody = s.partOfBody;
        ip.wasTheInjury = cbWasTheInjury->itemText(s.wasTheInjury);
        ip.unconscious = s.unconscious;
        ip.needResuscitation = s.needResuscitation;
        ip.hospital24hr = s.hospital24hr;
        if (dm().AccidentIPSave(ip))
            saved(QStringLiteral("injured person"), QStringLiteral("injured persons"));
        else
            failed("One of Persons has not been saved!", ip.personName);
        // A first aid record is made only for persons marked for one, each with its own number
        // from GenFANBR.
        if (!s.createFirstAid)
            continue;
        TFirstAidTreatmentRec fa;
        fa.faNbr = dm().GenFANBR();
        fa.crvAccidentNbr = number;
        fa.incidentDate = s.faDate;
        fa.incidentTime = s.faTime;
        fa.personName = ip.personName;
        fa.empNbr = s.empNbr;
        fa.personAddr = s.homeAddress;
        fa.telNbr = s.homeTel;
        fa.age = s.age;
        fa.gender = gender;
        fa.jobTitle = s.jobTitle;
        fa.departmentName = s.department;
        // The injury and the body part are joined by a space; for example, Cut and Hand give "Cut
        // Hand".
        fa.injuryOrCondition = s.injury + QLatin1Char(' ') + s.partOfBody;
        fa.treatment = s.treatment;
        // The care provider and ambulance answers are read back as text from their combos by
        // stored index, as for the person.
        fa.nameOfCareProvider = cbCareProvider->itemText(s.careProvider);
        fa.ambulanceRequired = cbAmbulance->itemText(s.ambulance);
        fa.nameAndAddrOfHospital = s.hospital;
        fa.anyOtherInformation = s.faInformation;
        if (dm().FirstAidSave(fa))
            saved(QStringLiteral("first aid record"), QStringLiteral("first aid records"));
        else
            failed("One of First Aid Treatment has not been saved!", ip.personName);
    }
    // The actions entered for the accident are kept with it.
    if (frameActions->SaveARActions(number))
        saved(QStringLiteral("action"), QStringLiteral("actions"), frameActions->count());
    else
        failed("One of Actions has not been saved!", {});
    logFinish(QStringLiteral("SaveAccidentReport"));
}
