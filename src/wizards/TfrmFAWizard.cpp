/*
 * Builds a five-page wizard that records one first aid treatment and writes it on the Next of the
 * additional-information page. The constructor lays out the pages, then setFlow ties each page's
 * Next to a check that returns false to keep the user on that page. LoadRec fills the person and
 * care-provider boxes from PERSON and keeps m_persons index-matched with the person box, so
 * LoadPersonDetails can fill employee number, job, department, age and gender when a listed name
 * is picked. SaveFirstAidRecord gathers the fields into a TFirstAidTreatmentRec, saves it under a
 * newly generated number, then saves the actions frame under that same number.
 */
#include "wizards/TfrmFAWizard.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "data/UserLocale.h"
#include "wizards/TdmDM.h"
#include "wizards/TframeActions.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include <climits>

namespace {

// Tab moves focus out of the memo instead of inserting a tab character, so every page can be
// crossed by keyboard.
QPlainTextEdit *memo(const char *name, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setTabChangesFocus(true);
    return m;
}

// The limit applies to typed, pasted and programmatically set text alike.
QLineEdit *edit(const char *name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

// A drop-down offering the persons that also takes any typed text, up to the column's length.
QComboBox *namesBox(const char *name, int maxLength, QWidget *parent)
{
    QComboBox *c = WizardLayout::dropDown(name, {}, -1, parent);
    c->setEditable(true);
    // NoInsert keeps typed names out of the list, so the box's entries stay index-matched with
    // m_persons and the names query.
    c->setInsertPolicy(QComboBox::NoInsert);
    // QComboBox has no length limit of its own, so the limit is set on its line edit.
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

} // namespace

// Truncation toward zero yields whole years: born on day 15 of month 3 and today day 10 of month
// 3, 24 years later, gives 24 + 0/12 - 5/365 = 23.99, so 23 because the birthday is not yet
// reached; five days later D = 0 and the result is 24.
int TfrmFAWizard::ageInYears(const QDate &birth, const QDate &today)
{
    if (!birth.isValid()) return 0;
    const double years =
        (today.year() - birth.year()) + (today.month() - birth.month()) / 12.0 + (today.day() - birth.day()) / 365.0;
    return static_cast<int>(years);
}

// The page builders must run before markRequired and setFlow, which use the controls and page
// names they create.
TfrmFAWizard::TfrmFAWizard(TdmDM &dm, QWidget *host)
    : WizardShell(dm, QStringLiteral("TfrmFAWizard"), EventStyle::None, host)
{
    setWindowTitle(QStringLiteral("First Aid Record Wizard"));
    buildDetails();
    buildTreatment();
    buildRest();
    WizardLayout::markRequired(
        {cbPersonName, mmHomeAddress, edHomeTel, cbGender, mmInjury, mmTreatment, cbCareProvider});
    setRecordCaption(QStringLiteral("First Aid No."));
    // Each next returns false to hold the wizard on its page. The actions page defers to the
    // frame's own ValidData, and the save runs from the tsInfo step, after which only the result
    // page remains.
    setFlow({.steps = {{.page = "tsDetails", .next = [this] { return checkDetails(); }},
                       {.page = "tsTreatment", .next = [this] { return checkTreatment(); }},
                       {.page = "tshActions", .next = [this] { return frameActions->ValidData(); }},
                       finishStep("tsInfo", [this] { SaveFirstAidRecord(); }),
                       {.page = "tsResult"}}});
    setInitialSize(QSize(760, 600));
}

TfrmFAWizard::~TfrmFAWizard() = default;

void TfrmFAWizard::buildDetails()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsDetails"), QStringLiteral("First Aid Details"));
    QWidget *p = page(QStringLiteral("tsDetails"));

    auto *incident = new QGroupBox(QStringLiteral("About the Incident"), p);
    incident->setObjectName(QStringLiteral("gbIncident"));
    dtIncidentDate = new QDateEdit(incident);
    dtIncidentDate->setObjectName(QStringLiteral("dtIncidentDate"));
    // The display format follows the user's locale rather than a fixed pattern.
    dtIncidentDate->setDisplayFormat(UserLocale::shortDateFormat());
    dtIncidentDate->setCalendarPopup(true);
    // The hint measures the format, not a real date: a month name can be a pixel wider.
    dtIncidentDate->setMinimumWidth(dtIncidentDate->sizeHint().width() + dtIncidentDate->fontMetrics().averageCharWidth());
    tmIncidentTime = new QTimeEdit(incident);
    tmIncidentTime->setObjectName(QStringLiteral("tmIncidentTime"));
    tmIncidentTime->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *g = new QGridLayout(incident);
    WizardLayout::addField(g, QStringLiteral("Date of incident"), dtIncidentDate, 0, 0);
    WizardLayout::addField(g, QStringLiteral("Time of incident"), tmIncidentTime, 0, 2);
    // Stretching column 4, beyond the two fields, takes the spare width and keeps date and time at
    // their natural size on the left.
    g->setColumnStretch(4, 1);
    g->setHorizontalSpacing(10);
    v->addWidget(incident);

    auto *person = new QGroupBox(QStringLiteral("About the Person being Treated"), p);
    person->setObjectName(QStringLiteral("gbPerson"));
    // PERSON_NAME holds 62 characters.
    cbPersonName = namesBox("cbPersonName", 62, person);
    mmHomeAddress = memo("mmHomeAddress", person);
    edHomeTel = edit("edHomeTel", 80, person);
    cbGender = WizardLayout::dropDown("cbGender", {QStringLiteral("Male"), QStringLiteral("Female")}, -1, person);
    seAge = new QSpinBox(person);
    seAge->setObjectName(QStringLiteral("seAge"));
    // The full int range stops the spin box from clamping any age LoadPersonDetails sets,
    // including 0 when there is no birth date.
    seAge->setRange(INT_MIN, INT_MAX);
    seAge->setMaximumWidth(100);
    edEmpNo = edit("edEmpNo", 20, person);
    edJobTitle = edit("edJobTitle", 80, person);
    edDepartment = edit("edDepartment", 60, person);
    g = new QGridLayout(person);
    WizardLayout::addField(g, QStringLiteral("Person Name"), cbPersonName, 0, 0, 3);
    WizardLayout::addField(g, QStringLiteral("Their Home Address"), mmHomeAddress, 1, 0, 3);
    WizardLayout::addField(g, QStringLiteral("Their Home Telephone No."), edHomeTel, 2, 0, 3);
    WizardLayout::addField(g, QStringLiteral("Gender"), cbGender, 3, 0);
    WizardLayout::addField(g, QStringLiteral("Age"), seAge, 3, 2);
    WizardLayout::addField(g, QStringLiteral("Employee No."), edEmpNo, 4, 0);
    WizardLayout::addField(g, QStringLiteral("Job Title"), edJobTitle, 5, 0, 3);
    WizardLayout::addField(g, QStringLiteral("Department"), edDepartment, 6, 0, 3);
    // Columns 1 and 3 hold the controls, so they share the extra width equally.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The address takes what a larger window adds.
    g->setRowStretch(1, 1);
    g->setHorizontalSpacing(10);
    // Five text lines plus 12 pixels; for example, a line spacing of 15 gives a minimum of 87
    // pixels.
    mmHomeAddress->setMinimumHeight(mmHomeAddress->fontMetrics().lineSpacing() * 5 + 12);
    v->addWidget(person, 1);

    // Both typing and picking refresh the particulars. LoadPersonDetails itself tells a listed
    // name apart from typed text.
    connect(cbPersonName, &QComboBox::editTextChanged, this,
            [this] { guarded(events(), [this] { LoadPersonDetails(); }); });
    connect(cbPersonName, &QComboBox::currentIndexChanged, this,
            [this] { guarded(events(), [this] { LoadPersonDetails(); }); });
}

void TfrmFAWizard::buildTreatment()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsTreatment"), QStringLiteral("Treatment Details"));
    QWidget *p = page(QStringLiteral("tsTreatment"));
    mmInjury = memo("mmInjury", p);
    mmTreatment = memo("mmTreatment", p);
    // NAME_OF_CARE_PROVIDER holds 80 characters.
    cbCareProvider = namesBox("cbCareProvider", 80, p);
    cbAmbulance = WizardLayout::dropDown("cbAmbulance", {QStringLiteral("Yes"), QStringLiteral("No")}, 1, p);
    mmHospital = memo("mmHospital", p);
    auto *g = new QGridLayout;
    WizardLayout::addField(g, QStringLiteral("Injury or Condition Treated"), mmInjury, 0, 0, 2);
    WizardLayout::addField(g, QStringLiteral("Treatment"), mmTreatment, 1, 0, 2);
    WizardLayout::addField(g, QStringLiteral("Name of Care Provider"), cbCareProvider, 2, 0, 2);
    WizardLayout::addField(g, QStringLiteral("Was an Ambulance required"), cbAmbulance, 3, 0);
    WizardLayout::addField(g, QStringLiteral("Hospital Name and Address"), mmHospital, 4, 0, 2);
    // Takes the label addField placed at row 4, column 0, so it can be hidden and shown together
    // with the hospital memo.
    lblHospital = qobject_cast<QLabel *>(g->itemAtPosition(4, 0)->widget());
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    g->setColumnStretch(2, 1);
    // Rows 0, 1 and 4 are the memos, so they share the extra height while the combo boxes keep
    // their natural size.
    for (int row : {0, 1, 4})
        g->setRowStretch(row, 1);
    g->setHorizontalSpacing(10);
    v->addLayout(g, 1);
    connect(cbAmbulance, &QComboBox::currentIndexChanged, this,
            [this] { guarded(events(), [this] { ambulanceChanged(); }); });
}

void TfrmFAWizard::buildRest()
{
    QVBoxLayout *v = addPage(QStringLiteral("tshActions"));
    frameActions = new TframeActions(dm(), page(QStringLiteral("tshActions")));
    frameActions->setCaption(QStringLiteral("Create Actions for First Aid Record"));
    v->addWidget(frameActions, 1);

    v = addPage(QStringLiteral("tsInfo"), QStringLiteral("Additional Information"));
    mmInfo = memo("mmInfo", page(QStringLiteral("tsInfo")));
    v->addWidget(mmInfo, 1);

    lblResult = addResultPage(QStringLiteral("First Aid Record sucessfully added"));
}

// Sets the incident date and time to now and prepares the actions frame. showEvent sets the date
// and time once more on the first show.
void TfrmFAWizard::Init()
{
    const QDateTime now = Clock::now();
    dtIncidentDate->setDate(now.date());
    tmIncidentTime->setTime(now.time());
    m_created = 2;
    frameActions->FrameInit();
}

void TfrmFAWizard::showEvent(QShowEvent *event)
{
    // The wizard may have waited between Init and showing up.
    if (!m_timesSet) {
        // Set only once, so later hides and shows keep whatever the user has entered.
        m_timesSet = true;
        const QDateTime now = Clock::now();
        dtIncidentDate->setDate(now.date());
        tmIncidentTime->setTime(now.time());
    }
    WizardShell::showEvent(event);
}

// Each PERSON row adds one TFirstAid and one name at the same position, which is the
// index-matching LoadPersonDetails relies on. DOB is converted to an age against today once, here.
void TfrmFAWizard::LoadRec()
{
    logStart(QStringLiteral("LoadRec"));
    m_persons.clear();
    QStringList names;
    const QDate today = Clock::today();
    const TdmDM::Rows rows = dm().rows(QStringLiteral(
        "select FULL_NAME, EMP_NBR, APPOINTMENT, DEPARTMENT_NAME, DOB, GENDER from PERSON order by FULL_NAME"));
    for (const TdmDM::Row &r : rows) {
        m_persons.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                          ageInYears(r.value(4).toDate(), today), r.value(5).toString()});
        names << r.value(0).toString();
    }
    for (QComboBox *box : {cbPersonName, cbCareProvider}) {
        // The blocker stops clear, addItems and setCurrentIndex from firing LoadPersonDetails
        // through the person box's signals. Both boxes end with no selection.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(-1);
    }
    // The hospital fields start hidden until ambulanceChanged shows them for Yes.
    lblHospital->hide();
    mmHospital->hide();
    logFinish(QStringLiteral("LoadRec"));
}

void TfrmFAWizard::LoadPersonDetails()
{
    const int i = cbPersonName->currentIndex();
    // A listed person counts only while the edit text still equals the entry at the index. If the
    // text is edited after a pick, the index and text can disagree, and the particulars are then
    // cleared.
    const bool chosen = i >= 0 && i < m_persons.size() && cbPersonName->currentText() == cbPersonName->itemText(i);
    const TFirstAid p = chosen ? m_persons.at(i) : TFirstAid();
    edEmpNo->setText(p.empNbr);
    edJobTitle->setText(p.appointment);
    edDepartment->setText(p.departmentName);
    seAge->setValue(p.age);
    // Female maps to entry 1 and any other stored gender to entry 0 (Male). With no listed person,
    // the box is left empty.
    cbGender->setCurrentIndex(!chosen ? -1 : p.gender == QLatin1String("Female") ? 1 : 0);
}

void TfrmFAWizard::ambulanceChanged()
{
    // Hidden again, the hospital keeps what was typed.
    const bool yes = cbAmbulance->currentText() == QLatin1String("Yes");
    lblHospital->setVisible(yes);
    mmHospital->setVisible(yes);
}

// --- Pages -----------------------------------------------------------------------------------

bool TfrmFAWizard::refuse(QWidget *control, const QString &message)
{
    // Focus moves to the offending control before the message is shown, and returning false keeps
    // the wizard on the page.
    control->setFocus();
    Messages::error(message);
    return false;
}

bool TfrmFAWizard::checkDetails()
{
    // A name passes when one is picked or any text is typed, so people missing from the list can
    // still be recorded.
    if (cbPersonName->currentIndex() < 0 && cbPersonName->currentText().isEmpty())
        return refuse(cbPersonName, QStringLiteral("Field 'Person Name' must have a value!"));
    if (mmHomeAddress->toPlainText().trimmed().isEmpty())
        return refuse(mmHomeAddress, QStringLiteral("Field 'Their Home Address' must have a value!"));
    if (edHomeTel->text().trimmed().isEmpty())
        return refuse(edHomeTel, QStringLiteral("Field 'Their Home Telephone No.' must have a value!"));
    if (cbGender->currentIndex() < 0) return refuse(cbGender, QStringLiteral("Field 'Gender' must have a value!"));
    // Age, employee number, job title and department are not checked.
    return true;
}

bool TfrmFAWizard::checkTreatment()
{
    if (mmInjury->toPlainText().trimmed().isEmpty())
        return refuse(mmInjury, QStringLiteral("Field 'Injury or Condition Treated' must have a value!"));
    if (mmTreatment->toPlainText().trimmed().isEmpty())
        return refuse(mmTreatment, QStringLiteral("Field 'Treatment' must have a value!"));
    // The care provider may be picked or typed; only an empty box is refused.
    if (cbCareProvider->currentText().isEmpty())
        return refuse(cbCareProvider, QStringLiteral("Field 'Name of Care Provider' must have a value!"));
    return true;
}

// --- Finish ----------------------------------------------------------------------------------

void TfrmFAWizard::SaveFirstAidRecord()
{
    logStart(QStringLiteral("SaveFirstAidRecord"));
    // The number is drawn before the record is written and kept in m_newNumber. The same number
    // keys the actions saved below.
    const int number = dm().GenFANBR();
    m_newNumber = number;

    TFirstAidTreatmentRec f;
    f.faNbr = number;
    // Not part of an accident report.
    f.crvAccidentNbr = -1;
    f.incidentDate = dtIncidentDate->date();
    f.incidentTime = tmIncidentTime->time();
    f.personName = cbPersonName->currentText();
    f.empNbr = edEmpNo->text();
    f.personAddr = mmHomeAddress->toPlainText();
    f.telNbr = edHomeTel->text();
    // The age is stored as text; for example, a spin value of 23 is saved as "23".
    f.age = QString::number(seAge->value());
    f.gender = cbGender->currentText();
    f.jobTitle = edJobTitle->text();
    f.departmentName = edDepartment->text();
    f.injuryOrCondition = mmInjury->toPlainText();
    f.treatment = mmTreatment->toPlainText();
    f.nameOfCareProvider = cbCareProvider->currentText();
    f.ambulanceRequired = cbAmbulance->currentText();
    // The hospital text is saved as typed, even when it is hidden because the ambulance answer is
    // No.
    f.nameAndAddrOfHospital = mmHospital->toPlainText();
    f.anyOtherInformation = mmInfo->toPlainText();
    // On failure the method returns before the actions, so no actions are saved for a record that
    // was not written.
    if (!dm().FirstAidSave(f)) {
        failed(QStringLiteral("First Aid Record has not been saved!"));
        logFinish(QStringLiteral("SaveFirstAidRecord"));
        return;
    }
    saved(QStringLiteral("first aid record"), QStringLiteral("first aid records"));
    // The actions are keyed by the new number, the person's name and the incident date. On
    // success, the frame's count is reported.
    if (frameActions->SaveFAActions(number, f.personName, f.incidentDate))
        saved(QStringLiteral("action"), QStringLiteral("actions"), frameActions->count());
    else
        failed(QStringLiteral("One of Actions has not been saved!"));
    logFinish(QStringLiteral("SaveFirstAidRecord"));
}
