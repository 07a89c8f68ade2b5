// The injured persons page of the accident report wizard: the person list, each row keeping its
// person's details, and the person pages shown while the selected person is ticked.
#include "wizards/TfrmARWizard.h"

#include "data/AccidentAnswers.h"
#include "data/Clock.h"
#include "data/Messages.h"
#include "wizards/TIPStruct.h"
#include "wizards/TdmDM.h"
#include "wizards/TfrmNewValue.h"
#include "wizards/WizardLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A list row that carries its own person's details. Switching rows therefore keeps what was typed
// for each person. Every row put into lvPersons is one of these, because personOf casts without
// checking. It can be ticked and starts unticked, so the person pages stay hidden until the user
// ticks it.
class PersonItem : public QTreeWidgetItem
{
public:
    PersonItem(const QString &name, const TIPStruct &details) : QTreeWidgetItem(QStringList{name}), person(details)
    {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(0, Qt::Unchecked);
    }
    TIPStruct person;
};

// The index of an answer in this list is what TIPStruct::wasThePerson stores. needsDetails and
// ValidPerson test those indexes, so they depend on this order.
const QStringList kWasThePerson =
    AccidentAnswers::answers(AccidentAnswers::Question::WasThePerson, AccidentAnswers::Spelling::Wizard);
const QStringList kWasTheInjury =
    AccidentAnswers::answers(AccidentAnswers::Question::WasTheInjury, AccidentAnswers::Spelling::Wizard);

// "on a training scheme" and "employed by someone else" ask for details.
bool needsDetails(int wasThePerson) { return wasThePerson == 1 || wasThePerson == 3; }

// A line edit whose typed text is capped at maxLength characters. For example, edAge accepts at
// most 3 characters.
QLineEdit *edit(const char *name, int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

QCheckBox *tickBox(const char *name, const QString &text, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Tabs are appended in call order, so their indexes must match PersonPage: AboutPerson is 0 and
// AdditionalInformation is 4. ValidPerson passes a PersonPage straight to setCurrentIndex.
QWidget *tab(QTabWidget *tabs, const char *name, const QString &caption)
{
    auto *w = new QWidget(tabs);
    w->setObjectName(QLatin1String(name));
    tabs->addTab(w, caption);
    return w;
}

} // namespace

// Returns a reference into the row, so writes through it change that row's stored details. The row
// must be non-null and must be a PersonItem.
TIPStruct &TfrmARWizard::personOf(QTreeWidgetItem *row) { return static_cast<PersonItem *>(row)->person; }

// The tabs below are built in PersonPage order. Each control writes back to the selected person on
// every change.
void TfrmARWizard::buildPersons()
{
    QVBoxLayout *v = addPage(QStringLiteral("tsPersons"), QStringLiteral("Select Injured Persons"));
    QWidget *p = page(QStringLiteral("tsPersons"));
    lvPersons = new QTreeWidget(p);
    lvPersons->setObjectName(QStringLiteral("lvPersons"));
    btnNewPerson = loggedButton(QStringLiteral("New (w/o saving in base)"), QStringLiteral("btnNewPerson"), events(), p);
    auto *hint = new QLabel(QStringLiteral("Tick the person to enter the details of the injury."), p);
    hint->setObjectName(QStringLiteral("lblPersonHint"));
    pcPerson = new QTabWidget(p);
    pcPerson->setObjectName(QStringLiteral("pcPerson"));
    // The callback runs SelectItem through guarded. SelectItem shows pcPerson for a ticked current
    // row, and the stack's first page otherwise.
    pnlPerson = WizardLayout::tickedList(v, lvPersons, QStringLiteral("Injured Person"), btnNewPerson, 3,
                                         QStringLiteral("pnlPerson"), hint, pcPerson,
                                         [this] { guarded(events(), [this] { SelectItem(); }); });

    QWidget *t = tab(pcPerson, "tsAboutPerson", QStringLiteral("About the Injured Person"));
    auto *f = new QFormLayout(t);
    mmHomeAddress = memo("mmHomeAddress", 3, t);
    edHomeTel = edit("edHomeTel", 80, t);
    edAge = edit("edAge", 3, t);
    edAge->setMaximumWidth(60);
    cbGender = dropDown("cbGender", {QStringLiteral("Male"), QStringLiteral("Female")}, 0, t);
    cbGender->setMaximumWidth(200);
    edEmpNbr = edit("edEmpNbr", 20, t);
    edPersonJobTitle = edit("edPersonJobTitle", 80, t);
    edPersonDepartment = edit("edPersonDepartment", 60, t);
    // This starts with no answer (-1), so ValidPerson refuses a person whose answer was never
    // chosen.
    cbWasThePerson = dropDown("cbWasThePerson", kWasThePerson, -1, t);
    mmWasThePersonDetails = memo("mmWasThePersonDetails", 2, t);
    formRow(f, QStringLiteral("Their Home Address"), mmHomeAddress);
    formRow(f, QStringLiteral("Their Home Telephone No."), edHomeTel);
    formRow(f, QStringLiteral("How old are they"), edAge);
    formRow(f, QStringLiteral("Gender"), cbGender);
    formRow(f, QStringLiteral("Employee No."), edEmpNbr);
    formRow(f, QStringLiteral("Job Title"), edPersonJobTitle);
    formRow(f, QStringLiteral("Department"), edPersonDepartment);
    formRow(f, QStringLiteral("Was the injured person"), cbWasThePerson);
    // The returned label is kept. showPersonControls hides this row by its field, which hides the
    // label with it.
    lblWasThePersonDetails = formRow(f, QStringLiteral("Give details"), mmWasThePersonDetails);

    t = tab(pcPerson, "tsAboutInjury", QStringLiteral("About the Injury"));
    f = new QFormLayout(t);
    edInjury = edit("edInjury", 80, t);
    edPartOfBody = edit("edPartOfBody", 80, t);
    // This starts at -1 for the same reason as cbWasThePerson: an unanswered injury type is
    // refused.
    cbWasTheInjury = dropDown("cbWasTheInjury", kWasTheInjury, -1, t);
    // The longest answers are wider than the page: the list shows them in full.
    cbWasTheInjury->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbWasTheInjury->setMinimumContentsLength(40);
    // The popup list is made as wide as its widest answer plus 24 pixels, so long answers are not
    // cut off in the list.
    cbWasTheInjury->view()->setMinimumWidth(cbWasTheInjury->view()->sizeHintForColumn(0) + 24);
    // The tooltip follows the chosen answer, so text cut off in the closed box can still be read.
    connect(cbWasTheInjury, &QComboBox::currentTextChanged, cbWasTheInjury, &QWidget::setToolTip);
    chkUnconscious = tickBox("chkUnconscious", QStringLiteral("become unconscious"), t);
    chkResuscitation = tickBox("chkResuscitation", QStringLiteral("need resuscitation"), t);
    chkHospital24 = tickBox("chkHospital24", QStringLiteral("remain in hospital for more than 24 hours"), t);
    formRow(f, QStringLiteral("What was the injury"), edInjury);
    formRow(f, QStringLiteral("Part of body injured"), edPartOfBody);
    formRow(f, QStringLiteral("Was the injury"), cbWasTheInjury);
    auto *ticks = new QVBoxLayout;
    for (QCheckBox *c : {chkUnconscious, chkResuscitation, chkHospital24})
        ticks->addWidget(c);
    f->addRow(new QLabel(QStringLiteral("Did the injured person (tick all that apply)"), t), ticks);
    // The empty label puts the guidance link in the field column, under the tick boxes.
    f->addRow(QString(), guidanceLink(t));

    t = tab(pcPerson, "tsAboutIncident", QStringLiteral("About the Incident"));
    f = new QFormLayout(t);
    // When unticked, showPersonControls disables the first aid date and time and all the treatment
    // and additional controls.
    chkCreateFA = tickBox("chkCreateFA", QStringLiteral("Create First Aid record"), t);
    dtFADate = new QDateEdit(t);
    dtFADate->setObjectName(QStringLiteral("dtFADate"));
    dtFADate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtFADate->setCalendarPopup(true);
    tmFATime = new QTimeEdit(t);
    tmFATime->setObjectName(QStringLiteral("tmFATime"));
    tmFATime->setDisplayFormat(QStringLiteral("HH:mm"));
    for (QWidget *w : {static_cast<QWidget *>(dtFADate), static_cast<QWidget *>(tmFATime)})
        w->setMaximumWidth(140);
    f->addRow(chkCreateFA);
    formRow(f, QStringLiteral("Date of incident"), dtFADate);
    formRow(f, QStringLiteral("Time of incident"), tmFATime);

    t = tab(pcPerson, "tsAboutTreatment", QStringLiteral("About the Treatment"));
    f = new QFormLayout(t);
    mmTreatment = memo("mmTreatment", 3, t);
    // This starts empty with nothing chosen. ValidPerson refuses careProvider < 0 only when a
    // first aid record is asked for.
    cbCareProvider = dropDown("cbCareProvider", {}, -1, t);
    // This defaults to index 1 ("No"), which keeps the hospital row hidden. showPersonControls
    // compares the index with TIPStruct::AmbulanceYes, so this order must match that constant.
    cbAmbulance = dropDown("cbAmbulance", {QStringLiteral("Yes"), QStringLiteral("No")}, 1, t);
    cbAmbulance->setMaximumWidth(200);
    mmHospital = memo("mmHospital", 3, t);
    formRow(f, QStringLiteral("Treatment"), mmTreatment);
    formRow(f, QStringLiteral("Name of Care Provider"), cbCareProvider);
    formRow(f, QStringLiteral("Was an Ambulance required"), cbAmbulance);
    lblHospital = formRow(f, QStringLiteral("Hospital Name and Address"), mmHospital);

    t = tab(pcPerson, "tsAdditional", QStringLiteral("Additional Information"));
    auto *av = new QVBoxLayout(t);
    mmFAInformation = memo("mmFAInformation", 3, t);
    auto *al = new QLabel(QStringLiteral("Additional Information"), t);
    al->setBuddy(mmFAInformation);
    av->addWidget(al);
    av->addWidget(mmFAInformation, 1);

    // Each change copies the whole form into the selected row. SavePersonDetails returns at once
    // while m_loading is set, so the setters run by LoadPersonDetails do not write back
    // half-loaded values.
    auto save = [this] { guarded(events(), [this] { SavePersonDetails(); }); };
    for (QPlainTextEdit *m : {mmHomeAddress, mmWasThePersonDetails, mmTreatment, mmHospital, mmFAInformation})
        connect(m, &QPlainTextEdit::textChanged, this, save);
    for (QLineEdit *e : {edHomeTel, edAge, edEmpNbr, edPersonJobTitle, edPersonDepartment, edInjury, edPartOfBody})
        connect(e, &QLineEdit::textChanged, this, save);
    for (QCheckBox *c : {chkUnconscious, chkResuscitation, chkHospital24, chkCreateFA})
        connect(c, &QCheckBox::toggled, this, save);
    connect(dtFADate, &QDateEdit::dateChanged, this, save);
    connect(tmFATime, &QTimeEdit::timeChanged, this, save);
    // The visible controls follow the answers before the answers are stored.
    auto follow = [this] { guarded(events(), [this] { showPersonControls(); }); };
    // These connections are made before the save connections below. Qt calls slots in connection
    // order, so showPersonControls may clear the details memo before the same index change is
    // saved.
    for (QComboBox *c : {cbWasThePerson, cbAmbulance})
        connect(c, &QComboBox::currentIndexChanged, this, follow);
    connect(chkCreateFA, &QCheckBox::toggled, this, follow);
    for (QComboBox *c : {cbGender, cbWasThePerson, cbWasTheInjury, cbCareProvider, cbAmbulance})
        connect(c, &QComboBox::currentIndexChanged, this, save);

    connect(btnNewPerson, &QPushButton::clicked, this, [this] { guarded(events(), [this] { NewPerson(); }); });
    // Runs once so the empty form matches its defaults. With no answer, the details row is hidden;
    // with "No", the hospital row is hidden; and the first aid controls are disabled.
    showPersonControls();
}

// Fills the list with one row per PERSON record. Each row's starting details come from
// TIPStruct::fromPerson, which also receives today's date.
void TfrmARWizard::LoadPersons()
{
    logStart(QStringLiteral("LoadPersons"));
    const TdmDM::Rows people = dm().rows(QStringLiteral(
        "select FULL_NAME, EMP_NBR, APPOINTMENT, DEPARTMENT_NAME, DOB, GENDER from PERSON order by FULL_NAME"));
    const QDate today = Clock::today();
    // Adding rows under m_loading keeps any save triggered meanwhile from writing.
    m_loading = true;
    // Back and Next again: the rows already listed keep their ticks and the details entered.
    const bool first = lvPersons->topLevelItemCount() == 0;
    for (const TdmDM::Row &r : people) {
        // On the first fill every query row is added. On later fills, names already listed are
        // skipped, so their ticks and typed details survive.
        if (!first && WizardLayout::findRow(lvPersons, r.value(0).toString()))
            continue;
        lvPersons->addTopLevelItem(
            new PersonItem(r.value(0).toString(),
                           TIPStruct::fromPerson(r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                                                 r.value(4).toDate(), r.value(5).toString(), today)));
    }
    m_loading = false;
    // Only the first fill selects the top row. On later fills the user's current row stays
    // selected.
    if (first && lvPersons->topLevelItemCount() > 0)
        lvPersons->setCurrentItem(lvPersons->topLevelItem(0));
    // Called in every case, so the person panel matches the current row's tick.
    SelectItem();
    logFinish(QStringLiteral("LoadPersons"));
}

// If the name is already listed, that row is simply selected, and the details passed in are
// ignored.
void TfrmARWizard::addPersonRow(const QString &name, const TIPStruct &details)
{
    // A name the list already has is not added twice: the accident can name a person only once.
    QTreeWidgetItem *row = WizardLayout::findRow(lvPersons, name);
    if (!row) {
        m_loading = true;
        row = new PersonItem(name, details);
        lvPersons->addTopLevelItem(row);
        m_loading = false;
    }
    lvPersons->setCurrentItem(row);
    lvPersons->scrollToItem(row);
}

// A name confirmed in the dialog becomes a new unticked row with default details. A cancelled
// dialog changes nothing.
void TfrmARWizard::NewPerson()
{
    QString name;
    if (TfrmNewValue::execute(dm(), TfrmNewValue::Person, this, &name) == TfrmNewValue::ResultOk)
        addPersonRow(name, TIPStruct());
}

// Returns false when there is no current row.
bool TfrmARWizard::selectedIsTicked() const
{
    QTreeWidgetItem *row = lvPersons->currentItem();
    return row && row->checkState(0) == Qt::Checked;
}

void TfrmARWizard::SelectItem()
{
    if (m_closingGuard)
        return;
    // The flag is restored rather than cleared, so a caller that was already loading stays in
    // loading mode after this returns.
    const bool wasLoading = m_loading;
    m_loading = true;
    const bool ticked = selectedIsTicked();
    // Only a ticked row fills the form. An unticked row keeps its stored details, which are not
    // shown.
    if (ticked)
        LoadPersonDetails(personOf(lvPersons->currentItem()));
    pnlPerson->setCurrentWidget(ticked ? static_cast<QWidget *>(pcPerson) : pnlPerson->widget(0));
    m_loading = wasLoading;
}

// Copies every stored field into its control; a combo index of -1 leaves that box empty. It
// finishes with showPersonControls so visibility follows the loaded answers. Change signals fired
// here are ignored because SelectItem set m_loading.
void TfrmARWizard::LoadPersonDetails(const TIPStruct &p)
{
    logStart(QStringLiteral("LoadPersonDetails"));
    mmHomeAddress->setPlainText(p.homeAddress);
    edHomeTel->setText(p.homeTel);
    edAge->setText(p.age);
    cbGender->setCurrentIndex(p.gender);
    edEmpNbr->setText(p.empNbr);
    edPersonJobTitle->setText(p.jobTitle);
    edPersonDepartment->setText(p.department);
    cbWasThePerson->setCurrentIndex(p.wasThePerson);
    mmWasThePersonDetails->setPlainText(p.wasThePersonDetails);
    edInjury->setText(p.injury);
    edPartOfBody->setText(p.partOfBody);
    cbWasTheInjury->setCurrentIndex(p.wasTheInjury);
    chkUnconscious->setChecked(p.unconscious);
    chkResuscitation->setChecked(p.needResuscitation);
    chkHospital24->setChecked(p.hospital24hr);
    chkCreateFA->setChecked(p.createFirstAid);
    dtFADate->setDate(p.faDate);
    tmFATime->setTime(p.faTime);
    mmTreatment->setPlainText(p.treatment);
    cbCareProvider->setCurrentIndex(p.careProvider);
    cbAmbulance->setCurrentIndex(p.ambulance);
    mmHospital->setPlainText(p.hospital);
    mmFAInformation->setPlainText(p.faInformation);
    showPersonControls();
    logFinish(QStringLiteral("LoadPersonDetails"));
}

// Writes nothing while loading, while closing, or when the current row is unticked or missing.
// Otherwise every control's value goes into the current row's TIPStruct.
void TfrmARWizard::SavePersonDetails()
{
    if (m_loading || m_closingGuard || !selectedIsTicked())
        return;
    logStart(QStringLiteral("SavePersonDetails"));
    TIPStruct &p = personOf(lvPersons->currentItem());
    p.homeAddress = mmHomeAddress->toPlainText();
    p.homeTel = edHomeTel->text();
    p.age = edAge->text();
    p.gender = cbGender->currentIndex();
    p.empNbr = edEmpNbr->text();
    p.jobTitle = edPersonJobTitle->text();
    p.department = edPersonDepartment->text();
    p.wasThePerson = cbWasThePerson->currentIndex();
    p.wasThePersonDetails = mmWasThePersonDetails->toPlainText();
    p.injury = edInjury->text();
    p.partOfBody = edPartOfBody->text();
    p.wasTheInjury = cbWasTheInjury->currentIndex();
    p.unconscious = chkUnconscious->isChecked();
    p.needResuscitation = chkResuscitation->isChecked();
    p.hospital24hr = chkHospital24->isChecked();
    p.createFirstAid = chkCreateFA->isChecked();
    p.faDate = dtFADate->date();
    p.faTime = tmFATime->time();
    p.treatment = mmTreatment->toPlainText();
    p.careProvider = cbCareProvider->currentIndex();
    p.ambulance = cbAmbulance->currentIndex();
    p.hospital = mmHospital->toPlainText();
    p.faInformation = mmFAInformation->toPlainText();
    logFinish(QStringLiteral("SavePersonDetails"));
}

void TfrmARWizard::showPersonControls()
{
    // The memo's parent is the tab given a QFormLayout in buildPersons. That layout is what
    // setRowVisible acts on.
    auto *f = static_cast<QFormLayout *>(mmWasThePersonDetails->parentWidget()->layout());
    const bool details = needsDetails(cbWasThePerson->currentIndex());
    f->setRowVisible(mmWasThePersonDetails, details);
    // Answers other than 1 and 3 clear any details already typed, so they are not kept. Testing
    // for empty first avoids a clear, and the save its textChanged would trigger, when there is
    // nothing to remove.
    if (!details && !mmWasThePersonDetails->toPlainText().isEmpty())
        mmWasThePersonDetails->clear();
    f = static_cast<QFormLayout *>(mmHospital->parentWidget()->layout());
    // The hospital row shows only for the "Yes" answer. Its text is kept when the row is hidden.
    f->setRowVisible(mmHospital, cbAmbulance->currentIndex() == TIPStruct::AmbulanceYes);
    // The ambulance box is included, so the ambulance answer can change only while a first aid
    // record is asked for.
    const bool firstAid = chkCreateFA->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{dtFADate, tmFATime, mmTreatment, cbCareProvider, cbAmbulance,
                                                       mmHospital, mmFAInformation})
        w->setEnabled(firstAid);
}

// Selecting the row first puts its details in the form, but the checks read the stored TIPStruct
// rather than the controls. Checks run in page order and stop at the first failure. First aid
// date, time, ambulance and hospital are not checked.
bool TfrmARWizard::ValidPerson(QTreeWidgetItem *row)
{
    lvPersons->setCurrentItem(row);
    const TIPStruct &p = personOf(row);
    // Shows the page holding the failing control, focuses it, reports the message, and returns
    // false for the caller to pass on.
    auto refuse = [this](PersonPage page, QWidget *control, const char *message) {
        pcPerson->setCurrentIndex(page);
        control->setFocus();
        Messages::error(QLatin1String(message));
        return false;
    };
    if (p.homeAddress.trimmed().isEmpty())
        return refuse(AboutPerson, mmHomeAddress, "Field 'Their Home Address' must have a value!");
    if (p.homeTel.trimmed().isEmpty())
        return refuse(AboutPerson, edHomeTel, "Field 'Their Home Telephone No.' must have a value!");
    // An index below zero means no answer was chosen.
    if (p.wasThePerson < 0)
        return refuse(AboutPerson, cbWasThePerson, "Field 'Was the injured person' must have a value!");
    // Details are required only for the answers needsDetails accepts, indexes 1 and 3.
    if (needsDetails(p.wasThePerson) && p.wasThePersonDetails.trimmed().isEmpty())
        return refuse(AboutPerson, mmWasThePersonDetails, "Field 'Was the injured person (details)' must have a value!");
    if (p.injury.trimmed().isEmpty())
        return refuse(AboutInjury, edInjury, "Field 'What was the injury' must have a value!");
    if (p.partOfBody.trimmed().isEmpty())
        return refuse(AboutInjury, edPartOfBody, "Field 'Part of body injured' must have a value!");
    if (p.wasTheInjury < 0)
        return refuse(AboutInjury, cbWasTheInjury, "Field 'Was the injury' must have a value!");
    // The treatment checks apply only when the person's first aid record is ticked.
    if (p.createFirstAid && p.treatment.trimmed().isEmpty())
        return refuse(AboutTreatment, mmTreatment, "Field 'Treatment' must have a value!");
    if (p.createFirstAid && p.careProvider < 0)
        return refuse(AboutTreatment, cbCareProvider, "Field 'Name of Care Provider' must have a value!");
    return true;
}
