/*
 * Builds the first-aid treatment editor. It creates a header row of the record's numbers, then a
 * details tab of grouped forms whose controls are all gathered into m_form, a notes tab on
 * ANY_OTHER_INFORMATION, an action list, a properties tab and a qualification notice. A
 * FollowUpRules entry ties the hospital memo to the ambulance answer. applyAmbulanceRule runs on
 * record moves, on dataset resets, on a change to Insert or Browse state, and on the first show.
 */
#include "ui/editors/fa/TFrmFA.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/FormLayout.h"
#include "ui/editors/PersonDetails.h"
#include "ui/editors/QualificationNotice.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace formlayout;

// These column names are shared by the rule, the controls and the accessors.
const QString TFrmFA::kAmbulance = QStringLiteral("AMBULANCE_REQUIRED");
const QString TFrmFA::kConsent = QStringLiteral("CONSENT_SAFETY_REPS");
const QString TFrmFA::kHospital = QStringLiteral("NAME_AND_ADDR_OF_HOSPITAL");

TFrmFA::TFrmFA(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetFA, WindowTable::FirstAid, parent)
{
    setObjectName(QStringLiteral("TFrmFA"));
    setWindowTitle(QStringLiteral("First Aid Treatment Record"));
    openWorkspaceDatasets(Workspace::FirstAidReports);
    m_people = new PersonDetails(dm, this);

    // Both numbers are read-only and sit above the tabs, in fields eight wide.
    body()->insertWidget(0, fieldRow(mainDataset(),
                                     {{"Treatment  No.", "FA_NBR", ControlKind::ReadOnly},
                                      {"Accident No.", "CRV_ACCIDENT_NBR", ControlKind::ReadOnly}},
                                     {8, 8}, resolver(), this));
    tabs()->addTab(scrolling(buildDetails()), QStringLiteral("First Aid Details"));
    // Adding the notes memo to m_form lets control() find it like any other column.
    m_form.insert(QStringLiteral("ANY_OTHER_INFORMATION"),
                  addNotesTab(QStringLiteral("ANY_OTHER_INFORMATION"), QStringLiteral("Additional Information")));
    m_actions = new ActionListPart(*this, dm.pFIBDataSetFAActions, [this] {
        const QVariant nbr = mainDataset()->value(QStringLiteral("FA_NBR"));
        // The preset comes from the record kind and FA_NBR, read when the action is created.
        return ActionPreset::of(RecordKindId::FirstAid, nbr);
    });
    m_actions->command()->setToolTip(QStringLiteral("Create an Action against the First Aid Treatment"));
    addPropertiesTab();
    // Whether the care provider was qualified on the day; the record saves either way.
    auto *qualified = new QualificationNotice(dataModule(), mainDataset(),
                                              {CompetenceRule::Task::FirstAid,
                                               QStringLiteral("Care provider"),
                                               QStringLiteral("NAME_OF_CARE_PROVIDER"),
                                               {QStringLiteral("INCIDENT_DATE")}},
                                              this);
    body()->insertWidget(body()->indexOf(tabs()), qualified);
    qualified->refresh();

    // A record moved to (after a delete, say) shows its own hospital or none.
    connect(mainDataset(), &Dataset::currentChanged, this, [this] { applyAmbulanceRule(false); });
    connect(mainDataset(), &Dataset::rowsReset, this, [this] { applyAmbulanceRule(false); });
    resize(940, 640);
}

QWidget *TFrmFA::buildDetails()
{
    Dataset *fa = mainDataset();
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 1);

    // Each group builds its own Form and merges it into m_form, then returns its grid for further
    // layout.
    auto group = [&](const QString &title, QBoxLayout *into, const QVector<FormField> &rows, int stretch) {
        auto *box = new QGroupBox(title, page);
        auto *grid = new QGridLayout(box);
        const Form form = FormTable::build(grid, fa, rows, resolver());
        m_form.take(form);
        into->addWidget(box, stretch);
        return grid;
    };
    // A stretch of 0 keeps the incident group at its natural height in the left column, while the
    // treatment group takes the rest.
    QGridLayout *incident = group(QStringLiteral("About the incident:"), left,
                                  {{"Date of incident:", "INCIDENT_DATE", ControlKind::Date},
                                   {"Time of incident:", "INCIDENT_TIME", ControlKind::Time}},
                                  0);
    // Column 2 takes the spare width, so the date and time boxes keep their fixed widths.
    incident->setColumnStretch(2, 1);
    incident->setColumnStretch(1, 0);
    QGridLayout *treatment = group(QStringLiteral("About the Treatment:"), left,
                                   {{"Injury or Condition Treated:", "INJURY_OR_CONDITION", ControlKind::Memo},
                                    {"Treatment:", "TREATMENT", ControlKind::Memo},
                                    {"Name of Care Provider:",
                                     "NAME_OF_CARE_PROVIDER",
                                     ControlKind::EditableList,
                                     {},
                                     ds::Person,
                                     "FULL_NAME"},
                                    {"Was an Ambulance required:", kAmbulance, ControlKind::List, {"Yes", "No"}},
                                    {"Hospital Name and Address:", kHospital, ControlKind::Memo}},
                                   1);
    QVector<FormField> personRows{{"Persons Name:", "PERSON_NAME", ControlKind::EditableList},
                                  {"Their home address:", "PERSON_ADDR", ControlKind::Memo},
                                  {"Their Home Telephone No.", "TEL_NBR", ControlKind::Text},
                                  {"Age:", "AGE", ControlKind::Spin},
                                  {"Job Title:", "JOB_TITLE", ControlKind::Text},
                                  {"Department:", "DEPARTMENT_NAME", ControlKind::Text},
                                  {"Employee No.", "EMP_NBR", ControlKind::Text},
                                  {"Gender:", "GENDER", ControlKind::Radio, {"Male", "Female"}, {}, {}, 2}};
    // A database not yet upgraded has no consent answers to ask.
    if (fa->fieldIndex(kConsent) >= 0) personRows.append(consentToShareField());
    QGridLayout *person = group(QStringLiteral("About the Person being Treated:"), columns, personRows, 1);
    // The address shares the spare height with the foot of the group instead of taking it all.
    person->setRowStretch(person->rowCount(), 1);

    m_people->bindPersonNameBox(personBox(), fa);
    limitTyping(personBox());
    limitTyping(careProviderBox());
    for (const char *memo : {"INJURY_OR_CONDITION", "TREATMENT", "NAME_AND_ADDR_OF_HOSPITAL", "PERSON_ADDR"})
        memoLines(control(QLatin1String(memo)), 3);
    fixWidth(control(QStringLiteral("INCIDENT_DATE")), 10);
    fixWidth(control(QStringLiteral("INCIDENT_TIME")), 5);
    fixWidth(ambulanceBox(), 5);
    auto *age = control<DBSpinBox>(QStringLiteral("AGE"));
    blankWhenEmpty(age, 150);
    fixWidth(age, 4);
    fixWidth(control(QStringLiteral("EMP_NBR")), 12);
    addFutureCheck(incidentDate());

    keepRowHeight(treatment, control(kHospital));

    m_rules = new FollowUpRules(fa, this);
    m_rules->add({kAmbulance, {QStringLiteral("Yes")}, true, {kHospital}, true, true});
    m_rules->setQuestion(kAmbulance, ambulanceBox());
    // The memo and its caption are registered together, so the rule hides and shows both.
    m_rules->setWidgets(kHospital, {control(kHospital), m_form.caption(kHospital)});
    return page;
}

DBComboBox *TFrmFA::personBox() const
{
    return control<DBComboBox>(QStringLiteral("PERSON_NAME"));
}
DBComboBox *TFrmFA::careProviderBox() const
{
    return control<DBComboBox>(QStringLiteral("NAME_OF_CARE_PROVIDER"));
}
DBComboBox *TFrmFA::ambulanceBox() const
{
    return control<DBComboBox>(kAmbulance);
}
DBDateEdit *TFrmFA::incidentDate() const
{
    return control<DBDateEdit>(QStringLiteral("INCIDENT_DATE"));
}
bool TFrmFA::hospitalShown() const
{
    // isHidden reflects an explicit hide even before the window is first shown, unlike isVisible.
    return !control(kHospital)->isHidden();
}

void TFrmFA::applyAmbulanceRule(bool moveFocus)
{
    m_rules->apply(kAmbulance, moveFocus);
}

void TFrmFA::mainStateChanged()
{
    Dataset *fa = mainDataset();
    switch (fa->state()) {
    case Dataset::State::Insert:
        // A new record defaults the ambulance answer to "No", inside runCommand. The rule then
        // hides the hospital for it.
        runCommand([fa] { fa->setValue(kAmbulance, QStringLiteral("No")); });
        applyAmbulanceRule(false);
        break;
    case Dataset::State::Browse:
        // Saved or cancelled: the answer shown may be the stored one again.
        applyAmbulanceRule(false);
        break;
    default:
        break;
    }
}

void TFrmFA::showEvent(QShowEvent *event)
{
    TFrmEditorBase::showEvent(event);
    // Only the first show sets focus. The incident date takes it first, and the rule then moves it
    // to the hospital if the hospital is shown.
    if (m_shown) return;
    m_shown = true;
    incidentDate()->setFocus();
    // A hospital shown takes the cursor.
    applyAmbulanceRule();
}
