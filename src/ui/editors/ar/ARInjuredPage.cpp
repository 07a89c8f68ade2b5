/*
 * Builds the injured-persons page of an accident report. On the left are a toolbar, a "Create a
 * First Aid Record" button and a grid over the injured-person rows; on the right are tabs for the
 * current person's injury, their first aid record and, where kept, attachments. All controls go
 * into one FormControls and are fetched by column. updateFirstAidLink runs on many signals from
 * the person, first aid and report datasets; it sets whether the first aid tab shows and whether
 * the create button and the name box are enabled, and it refreshes the toolbar.
 * createFirstAidRecord posts pending edits, starts a first aid row filled from the report and the
 * person, opens its editor, then requeries and goes back to that person.
 */
#include "ui/editors/ar/ARInjuredPage.h"

#include "data/AccidentAnswers.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/FieldLink.h"
#include "ui/editors/AttachmentsPanel.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/PersonDetails.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/EditorHelpers.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace formlayout;

const QString ARInjuredPage::kWasThePerson = QStringLiteral("WAS_THE_PERSON");

namespace {

const QStringList kWasThePersonItems = AccidentAnswers::answers(AccidentAnswers::Question::WasThePerson);
const QStringList kWasTheInjuryItems = AccidentAnswers::answers(AccidentAnswers::Question::WasTheInjury);

// The details are asked only of trainees and people employed by someone else; what was
// typed before stays stored when they hide.
const FollowUpRule kDetailsRule{ARInjuredPage::kWasThePerson,
                                {QStringLiteral("on a training scheme"), QStringLiteral("employed by someone else")},
                                true,
                                {QStringLiteral("WAS_THE_PERSON_DETAILS")},
                                false,
                                false};

} // namespace

ARInjuredPage::ARInjuredPage(TDMod &dm, PersonDetails &people, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_ar(dm.pFIBDataSetAR), m_people(dm.pFIBDataSetAccPer),
      m_firstAid(dm.pFIBDataSetAccPerFA)
{
    setObjectName(QStringLiteral("InjuredPersons"));
    const FormTable::Resolver resolve = [&dm](const QString &name) { return dm.dataset(name); };
    auto *outer = new QHBoxLayout(this);

    // The injured persons with the commands on their rows.
    auto *left = new QVBoxLayout;
    // The toolbar works on the injured-person rows; the four captions belong to insert, delete,
    // save and cancel.
    m_bar = new DetailToolBar(m_people, DetailToolBar::kAll,
                              {QStringLiteral("Insert an Injured Person"), QStringLiteral("Delete the Injured Person"),
                               QStringLiteral("Save the Injured Person"),
                               QStringLiteral("Cancel the changes to the Injured Person")},
                              this);
    m_bar->setObjectName(QStringLiteral("InjuredPersonsToolBar"));
    // An injured person belongs to an accident being shown or entered.
    m_bar->setInsertCondition([this] { return m_ar->isOpen() && (m_ar->currentRow() >= 0 || m_ar->isEditing()); });
    m_bar->setDeleteWaitsForSave(true);
    // After an insert the name box gets focus, so the new person is named first.
    connect(m_bar, &DetailToolBar::inserted, this, [this] { personBox()->setFocus(); });
    left->addWidget(m_bar);
    m_createFirstAid = new QPushButton(QStringLiteral("Create a First Aid Record"), this);
    m_createFirstAid->setObjectName(QStringLiteral("CreateFirstAid"));
    m_createFirstAid->setAutoDefault(false);
    connect(m_createFirstAid, &QPushButton::clicked, this, &ARInjuredPage::createFirstAidRecord);
    left->addWidget(m_createFirstAid, 0, Qt::AlignLeft);
    m_grid = new DatasetGrid(this);
    m_grid->setAlternatingRowColors(true);
    m_grid->setDataset(m_people);
    // The grid shows a single column, headed "Injured Person".
    m_grid->setColumns({{QStringLiteral("PERSON_NAME"), QStringLiteral("Injured Person"), 200}});
    left->addWidget(m_grid, 1);
    outer->addLayout(left);

    // The current injured person.
    m_personTabs = new QTabWidget(this);
    m_personTabs->setObjectName(QStringLiteral("PersonTabs"));
    auto *injury = new QWidget;
    auto *iv = new QVBoxLayout(injury);
    auto *top = new QGridLayout;
    m_controls.take(
        FormTable::build(top, m_people, {{"Injured Person:", "PERSON_NAME", ControlKind::EditableList}}, resolve));
    // This must follow the build, because personBox() looks the control up in m_controls.
    people.bindPersonNameBox(personBox(), m_people);
    limitTyping(personBox());
    iv->addLayout(top);

    auto *groups = new QHBoxLayout;
    auto *personGroup = new QGroupBox(QStringLiteral("About the Injured Person:"), injury);
    auto *pg = new QGridLayout(personGroup);
    m_controls.take(FormTable::build(
        pg, m_people,
        {{"Their home address:", "PERSON_ADDR", ControlKind::Memo},
         {"Their Home Telephone No.", "TEL_NBR", ControlKind::Text},
         {"How old are they:", "AGE", ControlKind::Spin},
         {"Job Title:", "JOB_TITLE", ControlKind::Text},
         {"Department:", "DEPARTMENT_NAME", ControlKind::Text},
         {"Employee No.", "EMP_NBR", ControlKind::Text},
         {"Gender:", "GENDER", ControlKind::Radio, {QStringLiteral("Male"), QStringLiteral("Female")}, {}, {}, 2},
         {"Was the injured person:", kWasThePerson, ControlKind::List, kWasThePersonItems},
         {"Give details:", "WAS_THE_PERSON_DETAILS", ControlKind::Memo}},
        resolve));
    // A database not yet upgraded has no consent answers to ask.
    if (m_people->fieldIndex(QStringLiteral("CONSENT_SAFETY_REPS")) >= 0) {
        // The row count taken before the build is the row the consent caption and answer land on.
        // After the move, the caption spans columns 0 and 1 on that row and the answer sits at row
        // + 1, column 1.
        const int row = pg->rowCount();
        m_controls.take(FormTable::build(pg, m_people, {consentToShareField()}, resolve));
        // The question goes above its answer, so the page stays narrow enough for a small screen.
        auto *question = qobject_cast<QLabel *>(caption(QStringLiteral("CONSENT_SAFETY_REPS")));
        QWidget *answer = control(QStringLiteral("CONSENT_SAFETY_REPS"));
        // If either widget is not found, both stay where the build put them.
        if (question && answer) {
            pg->removeWidget(question);
            pg->removeWidget(answer);
            question->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            pg->addWidget(question, row, 0, 1, 2);
            pg->addWidget(answer, row + 1, 1);
        }
    }
    memoLines(control(QStringLiteral("PERSON_ADDR")), 3);
    memoLines(control(QStringLiteral("WAS_THE_PERSON_DETAILS")), 2);
    auto *age = control<DBSpinBox>(QStringLiteral("AGE"));
    blankWhenEmpty(age, 150);
    // The box is capped at the width of four digits in its font plus 48 pixels.
    age->setMaximumWidth(age->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 48);
    fitLongList(control<QComboBox>(kWasThePerson), 20);
    groups->addWidget(personGroup, 1);

    auto *injuryGroup = new QGroupBox(QStringLiteral("About the Injury:"), injury);
    auto *ig = new QGridLayout(injuryGroup);
    m_controls.take(FormTable::build(ig, m_people,
                                     {{"What was the injury:", "INJURY", ControlKind::Text},
                                      {"Part of body injured:", "PART_OF_BODY", ControlKind::Text},
                                      {"Was the injury:", "WAS_THE_INJURY", ControlKind::List, kWasTheInjuryItems}},
                                     resolve));
    fitLongList(control<QComboBox>(QStringLiteral("WAS_THE_INJURY")), 20);
    // The heading takes the next free row across both columns, above the three check rows.
    ig->addWidget(new QLabel(QStringLiteral("Did the injured person (tick all that apply):"), injuryGroup),
                  ig->rowCount(), 0, 1, 2);
    m_controls.take(
        FormTable::build(ig, m_people,
                         {{"become unconscious", "UNCONSIOUS", ControlKind::Check},
                          {"need resuscitation", "NEED_RESUSCITATION", ControlKind::Check},
                          {"remain in hospital for more than 24 hours", "HOSPITAL_24HR", ControlKind::Check}},
                         resolve));
    ig->addWidget(guidanceLink(QStringLiteral("F2508"), injuryGroup), ig->rowCount(), 0, 1, 2);
    // The stretch goes on the row after the last one, so spare height gathers below the link
    // rather than between the rows.
    ig->setRowStretch(ig->rowCount(), 1);
    groups->addWidget(injuryGroup, 1);
    iv->addLayout(groups, 1);
    m_personTabs->addTab(scrolling(injury), QStringLiteral("Injury"));

    // What the first aid record of this person says; it is changed in its own editor.
    Form firstAid;
    // This page is bound to the first aid dataset, not to the injured person.
    QWidget *firstAidPage = FormTable::page(m_firstAid,
                                            {{"First Aid No.", "FA_NBR", ControlKind::ReadOnly},
                                             {"Care Provider:", "NAME_OF_CARE_PROVIDER", ControlKind::ReadOnly},
                                             {"Ambulance Require:", "AMBULANCE_REQUIRED", ControlKind::ReadOnly},
                                             {"Injury or Condition:", "INJURY_OR_CONDITION", ControlKind::Memo},
                                             {"Treatment:", "TREATMENT", ControlKind::Memo},
                                             {"Name of Hospital:", "NAME_AND_ADDR_OF_HOSPITAL", ControlKind::Memo}},
                                            firstAid, resolve);
    firstAidPage->setObjectName(QStringLiteral("FirstAidTreatment"));
    m_controls.take(firstAid);
    // The tab's index is kept so updateFirstAidLink and firstAidShown can show, hide and test it.
    m_firstAidTab = m_personTabs->addTab(scrolling(firstAidPage), QStringLiteral("First Aid Treatment"));
    // The person's own photos and documents (a doctor's letter), kept by their row's key.
    if (const AttachmentKind *kind = AttachmentKinds::forDataset(m_people->name()); kind && Attachments::keptIn(dm))
        m_personTabs->addTab(new AttachmentsPanel(dm, m_people, *kind), QStringLiteral("Attachments"));
    outer->addWidget(m_personTabs, 1);

    // The rule is read from the injured person's row, not from the report.
    m_rules = new FollowUpRules(m_people, this);
    m_rules->add(kDetailsRule);
    m_rules->setQuestion(kWasThePerson, control<DBComboBox>(kWasThePerson));
    m_rules->setWidgets(QStringLiteral("WAS_THE_PERSON_DETAILS"), {control(QStringLiteral("WAS_THE_PERSON_DETAILS")),
                                                                   caption(QStringLiteral("WAS_THE_PERSON_DETAILS"))});

    // Changes of any kind to the person or first aid rows re-run the check. The report dataset
    // below triggers it only on state, reset, open and close.
    for (Dataset *ds : {m_people, m_firstAid}) {
        for (auto signal : {&Dataset::stateChanged, &Dataset::rowsReset, &Dataset::opened, &Dataset::closed})
            connect(ds, signal, this, &ARInjuredPage::updateFirstAidLink);
        connect(ds, &Dataset::currentChanged, this, &ARInjuredPage::updateFirstAidLink);
        connect(ds, &Dataset::rowChanged, this, &ARInjuredPage::updateFirstAidLink);
        connect(ds, &Dataset::rowRemoved, this, &ARInjuredPage::updateFirstAidLink);
        connect(ds, &Dataset::rowInserted, this, &ARInjuredPage::updateFirstAidLink);
    }
    for (auto signal : {&Dataset::stateChanged, &Dataset::rowsReset, &Dataset::opened, &Dataset::closed})
        connect(m_ar, signal, this, &ARInjuredPage::updateFirstAidLink);
    // Moving to another person re-applies the rule, so the details row matches that person's
    // answer.
    connect(m_people, &Dataset::currentChanged, this, &ARInjuredPage::applyRule);
    // The name box's own loading enables it by the field; the rows' state decides.
    connect(&personBox()->link(), &FieldLink::reloaded, this, &ARInjuredPage::updateFirstAidLink);
    // One call here sets the tab, button and box before any signal arrives.
    updateFirstAidLink();
}

QWidget *ARInjuredPage::control(const QString &column) const
{
    return m_controls.control(column);
}

DBComboBox *ARInjuredPage::personBox() const
{
    return control<DBComboBox>(QStringLiteral("PERSON_NAME"));
}

bool ARInjuredPage::firstAidShown() const
{
    return m_personTabs->isTabVisible(m_firstAidTab);
}

void ARInjuredPage::applyRule()
{
    m_rules->apply(kWasThePerson);
}

void ARInjuredPage::updateFirstAidLink()
{
    // For example: while inserting, the tab hides and the button is enabled; a stored person with
    // a first aid row shows the tab and disables the button; a stored person without one hides the
    // tab and enables the button; with no current person and no insert, the button is disabled.
    const bool inserting = m_people->state() == Dataset::State::Insert;
    const bool hasFirstAid = !inserting && m_firstAid->isOpen() && !m_firstAid->isEmpty();
    const bool hasPerson = m_people->isOpen() && m_people->currentRow() >= 0;
    m_personTabs->setTabVisible(m_firstAidTab, hasFirstAid);
    m_createFirstAid->setEnabled(inserting || (hasPerson && !hasFirstAid));
    DBComboBox *name = personBox();
    // The name can be chosen only for a new row, and only while its link is writable.
    const bool nameEnabled = inserting && name->link().writable();
    if (name->isEnabled() != nameEnabled) name->setEnabled(nameEnabled);
    // The toolbar then rechecks its commands, including the insert condition on the report row.
    m_bar->updateCommands();
}

void ARInjuredPage::createFirstAidRecord()
{
    // Without a first aid editor a started record would be left pending.
    if (!WindowTable::hasEditor(WindowTable::FirstAid)) return;
    QString person;
    runCommand([&] {
        // Pending report and person edits are posted first, so the values copied are the stored
        // ones.
        m_ar->postIfEditing();
        m_people->postIfEditing();
        // With no current person, the name stays empty and the requery below is skipped.
        if (m_people->currentRow() < 0) return;
        person = m_people->value(QStringLiteral("PERSON_NAME")).toString();
        auto from = [this](const QString &f) { return m_people->value(f); };
        Dataset *fa = m_dm.pFIBDataSetFA;
        fa->open();
        fa->insert();
        // The new row is tied to the accident through CRV_ACCIDENT_NBR.
        fa->setValue(QStringLiteral("CRV_ACCIDENT_NBR"), m_ar->value(QStringLiteral("ACCIDENT_NBR")));
        fa->setValue(QStringLiteral("INCIDENT_DATE"), m_ar->value(QStringLiteral("INCIDENT_DATE")));
        fa->setValue(QStringLiteral("INCIDENT_TIME"), m_ar->value(QStringLiteral("INCIDENT_TIME")));
        for (const char *f :
             {"PERSON_NAME", "EMP_NBR", "PERSON_ADDR", "TEL_NBR", "AGE", "GENDER", "JOB_TITLE", "DEPARTMENT_NAME"})
            fa->setValue(QLatin1String(f), from(QLatin1String(f)));
        // For example, INJURY "Cut" with PART_OF_BODY "Hand" gives "Cut Hand"; if either is empty,
        // the other is left with a space beside it.
        fa->setValue(QStringLiteral("INJURY_OR_CONDITION"), from(QStringLiteral("INJURY")).toString() +
                                                                QLatin1Char(' ') +
                                                                from(QStringLiteral("PART_OF_BODY")).toString());
        // The first aid editor is opened over the top-level window while the new row is still in
        // insert.
        WindowTable::openKind(WindowTable::FirstAid, m_dm, window());
    });
    // Nothing is reread if no person name was read above.
    if (person.isEmpty()) return;
    // Read again, so the view and the button show the record made (or not) for this person.
    runCommand([&] {
        // The rows are reread and the cursor goes back to the row with the same PERSON_NAME.
        m_people->requery();
        m_people->locate(QStringLiteral("PERSON_NAME"), person);
    });
    // Run explicitly after the relocation, so the tab and button reflect the person found.
    updateFirstAidLink();
}
