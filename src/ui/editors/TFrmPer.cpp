/*
 * Builds the person editor: a header bound to FULL_NAME, tabs for details, address, skills and
 * next of kin, then an action list, notes, properties and a Subject Access Pack command in the
 * File menu. The person row and its skill rows are saved in that order. On the skills tab a grid,
 * a detail toolbar and a skill box work on the person-skill dataset. skillStateChanged is driven
 * by that dataset's signals and keeps the box enabled only while a new skill row is being
 * inserted. applyOptions lets a caller open the editor straight onto the skills tab.
 */
#include "ui/editors/TFrmPer.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "data/WindowId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/FormGroup.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmPer::TFrmPer(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetPerson, WindowTable::Person, parent)
{
    setObjectName(QStringLiteral("TFrmPer"));
    setWindowTitle(QStringLiteral("Person"));
    Dataset *person = mainDataset();
    Dataset *skills = dm.pFIBDataSetPersonSkill;
    // Saves go person first, then skills; the action list below returns the same two datasets in
    // the same order.
    setSaveOrder({person, skills});
    // The lists the drop-downs and the skills tab read; not every workspace has them open.
    runCommand([&dm] {
        // A list that is already open is left as it is and not reopened.
        for (Dataset *ds : {dm.pFIBDataSetLUDep, dm.pFIBDataSetSkill, dm.pFIBDataSetPersonSkill})
            if (!ds->isOpen())
                ds->open();
    });

    setHeader(QStringLiteral("Persons Name:"), QStringLiteral("FULL_NAME"), {}, {});
    tabs()->addTab(scrolling(detailsPage()), QStringLiteral("Persons Details"));

    Form address;
    auto *addressPage = new QWidget;
    auto *addressColumn = new QVBoxLayout(addressPage);
    addressColumn->addWidget(formGroup(QStringLiteral("Address:"), person, addressRows(), address, resolver()));
    addressColumn->addStretch(1);
    tabs()->addTab(scrolling(addressPage), QStringLiteral("Address Details"));

    // The page is added without scrolling and kept in a member, so that applyOptions can switch to
    // it by widget.
    m_skillsPage = skillsPage();
    tabs()->addTab(m_skillsPage, QStringLiteral("Skills and Qualifications"));
    tabs()->addTab(scrolling(nextOfKinPage()), QStringLiteral("Next of Kin"));

    // A pending skill row is saved with the person before the action is raised.
    m_actions = new ActionListPart(
        *this, dm.pFIBDataSetPerActions,
        [person] {
            // The name is read each time an action is created, not when the editor is built, so a
            // renamed person's action carries the new name.
            const QString name = person->value(QStringLiteral("FULL_NAME")).toString();
            return ActionPreset::of(RecordKindId::Person, name);
        },
        [person, skills] {
            return QList<Dataset *>{person, skills};
        });
    m_actions->command()->setToolTip(QStringLiteral("Create an Action against this Person"));

    addNotesTab();
    addPropertiesTab();
    resize(820, 560);
    // Called once here so the skill box starts out matching the skill dataset's present state; the
    // signal connections only catch later changes.
    skillStateChanged();

    // The pack is written by the program's report module, found through the window table.
    m_subjectAccess = new QAction(QStringLiteral("Subject Access Pack\u2026"), this);
    m_subjectAccess->setObjectName(QStringLiteral("actSubjectAccess"));
    // When WindowTable reports no subject access window, the item is shown but cannot be chosen.
    m_subjectAccess->setEnabled(WindowTable::hasWindow(win::SubjectAccess));
    // Both the action and the separator are inserted before Close, so the menu reads: pack,
    // separator, Close.
    fileMenu()->insertAction(closeAction(), m_subjectAccess);
    fileMenu()->insertSeparator(closeAction());
    connect(m_subjectAccess, &QAction::triggered, this, &TFrmPer::subjectAccessPack);
}

void TFrmPer::subjectAccessPack()
{
    // A pending edit goes into the pack, saved first; a failed save keeps it and writes nothing.
    if (anyEditing() && !saveAll()) return;
    // The name is read after any save above, so it is the stored name.
    const QString person = mainDataset()->value(QStringLiteral("FULL_NAME")).toString();
    // A blank or whitespace-only name opens nothing.
    if (person.trimmed().isEmpty()) return;
    runCommand([&] {
        // The window gets the person's name as its "person" option.
        WindowTable::open(win::SubjectAccess, dataModule(), this,
                          {{QStringLiteral("person"), person}});
    });
}

void TFrmPer::applyOptions(const QVariantMap &options)
{
    // Any other value, or no "tab" key at all, leaves the current tab unchanged.
    if (options.value(QStringLiteral("tab")).toString() == QLatin1String("skills")) {
        tabs()->setCurrentWidget(m_skillsPage);
        // Focus is given only if the grid has been built.
        if (m_skillsGrid) m_skillsGrid->setFocus();
    }
}

QWidget *TFrmPer::detailsPage()
{
    Dataset *person = mainDataset();
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    Form form;
    // Title is an editable list, so a title missing from these nine can still be typed; Department
    // is a lookup on ds::LUDep, one of the lists opened in the constructor.
    QVector<FormField> detailFields{{QStringLiteral("Title:"),
                                     QStringLiteral("TITLE"),
                                     ControlKind::EditableList,
                                     {QStringLiteral("Mr."), QStringLiteral("Mrs."), QStringLiteral("Miss."),
                                      QStringLiteral("Ms."), QStringLiteral("Master"), QStringLiteral("Dr."),
                                      QStringLiteral("Prof."), QStringLiteral("Rev."), QStringLiteral("Rt. Hon.")}},
                                    {QStringLiteral("Forename:"), QStringLiteral("FORENAME")},
                                    {QStringLiteral("Middle Name:"), QStringLiteral("MIDDLE_NAME")},
                                    {QStringLiteral("Surname:"), QStringLiteral("SURNAME")},
                                    {QStringLiteral("Date of Birth:"), QStringLiteral("DOB"), ControlKind::Date},
                                    {QStringLiteral("Employee No."), QStringLiteral("EMP_NBR")},
                                    {QStringLiteral("Appointment:"), QStringLiteral("APPOINTMENT")},
                                    {QStringLiteral("Department:"),
                                     QStringLiteral("DEPARTMENT_NAME"),
                                     ControlKind::Lookup,
                                     {},
                                     ds::LUDep},
                                    {QStringLiteral("Gender:"),
                                     QStringLiteral("GENDER"),
                                     ControlKind::Radio,
                                     {QStringLiteral("Male"), QStringLiteral("Female")},
                                     {},
                                     {},
                                     2}};
    // A database not yet upgraded has no day of leaving; a person's retention runs from it.
    if (person->fieldIndex(QStringLiteral("LEFT_ON")) >= 0)
        detailFields.append({QStringLiteral("Left on:"), QStringLiteral("LEFT_ON"), ControlKind::Date});
    // fieldIndex returns a negative value for a missing column, so on an older database the group
    // is built without Left on.
    QGroupBox *details = formGroup(QStringLiteral("Persons Details:"), person, detailFields, form, resolver());
    // The titles drop down as soon as the user types.
    m_titleBox = form.control<DBComboBox>(QStringLiteral("TITLE"));
    // PopupCompletion shows the matching titles in a popup list. Case-insensitive matching lets
    // "dr" match "Dr.".
    m_titleBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_titleBox->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // Each group gets its own Form, which collects only that group's controls.
    Form contactForm;
    QGroupBox *contact = formGroup(QStringLiteral("Contact Details:"), person,
                                   {{QStringLiteral("Tel. No."), QStringLiteral("TEL_NBR")},
                                    {QStringLiteral("Mob. No."), QStringLiteral("MOBILE_NBR")},
                                    {QStringLiteral("Pager No."), QStringLiteral("PAGER_NBR")},
                                    {QStringLiteral("Email Address:"), QStringLiteral("EMAIL_ADDR")}},
                                   contactForm, resolver());
    // The two groups share the row equally, and top alignment keeps the shorter one from being
    // stretched to the other's height.
    row->addWidget(details, 1, Qt::AlignTop);
    row->addWidget(contact, 1, Qt::AlignTop);
    return page;
}

QWidget *TFrmPer::skillsPage()
{
    TDMod &dm = dataModule();
    Dataset *skills = dm.pFIBDataSetPersonSkill;
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);

    m_skillsGrid = new DatasetGrid(page);
    m_skillsGrid->setObjectName(QStringLiteral("SkillsGrid"));
    m_skillsGrid->setAlternatingRowColors(true);
    // The grid shows the person-skill rows in a single column, the skill description.
    m_skillsGrid->setDataset(skills);
    m_skillsGrid->setColumns({{QStringLiteral("SKILL_DESCRIPTION"), {}, 420}});
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(m_skillsGrid, 1);
    // This is one of three maintain buttons; all of them open the same skill window, and each has
    // its own object name so they can be told apart.
    gridRow->addWidget(maintainSkillsButton(QStringLiteral("MaintainSkillsList")), 0, Qt::AlignTop);
    column->addLayout(gridRow, 1);

    // The four captions belong to insert, delete, save and cancel, which the header's skillInsert
    // to skillCancel accessors return.
    m_skillBar = new DetailToolBar(skills, DetailToolBar::kAll,
                                   {QStringLiteral("Insert Skill"), QStringLiteral("Delete Skill"),
                                    QStringLiteral("Save Skill"), QStringLiteral("Cancel Skill")},
                                   page);
    m_skillBar->addWidget(maintainSkillsButton(QStringLiteral("MaintainSkills")));
    column->addWidget(m_skillBar);

    auto *fields = new QWidget(page);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    const Form form = FormTable::build(
        grid, skills,
        {{QStringLiteral("Skill:"),
          QStringLiteral("SKILL_DESCRIPTION"),
          ControlKind::Lookup,
          {},
          ds::Skill},
         {QStringLiteral("Qualification Date:"), QStringLiteral("QUALIFICATION_DATE"), ControlKind::Date},
         {QStringLiteral("Re-Qualification Date:"), QStringLiteral("REQUALIFICATION_DATE"), ControlKind::Date}},
        resolver());
    // The skill box is fetched from the built form so that it can be re-placed below and enabled
    // by row state.
    m_skillBox = form.control<DBComboBox>(QStringLiteral("SKILL_DESCRIPTION"));
    // Dates are short: they keep their natural width, the skill takes the rest.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 1, 2);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    grid->addWidget(m_skillBox, 0, 1, 1, 2);
    grid->addWidget(maintainSkillsButton(QStringLiteral("MaintainSkillsBox")), 0, 3);
    column->addWidget(fields);

    // Any change to the skill rows (state, reset, insert or remove) re-runs the check on the box.
    connect(skills, &Dataset::stateChanged, this, &TFrmPer::skillStateChanged);
    connect(skills, &Dataset::rowsReset, this, &TFrmPer::skillStateChanged);
    connect(skills, &Dataset::rowInserted, this, &TFrmPer::skillStateChanged);
    connect(skills, &Dataset::rowRemoved, this, &TFrmPer::skillStateChanged);
    // The box enables itself whenever it reloads; the skill row's state decides.
    connect(&m_skillBox->link(), &FieldLink::reloaded, this,
            [this, skills] { m_skillBox->setEnabled(skills->state() == Dataset::State::Insert); });
    return page;
}

QToolButton *TFrmPer::maintainSkillsButton(const QString &objectName)
{
    // All copies open win::Skill through maintainButton; only the object name differs.
    QToolButton *b = maintainButton(win::Skill, QStringLiteral("Maintain Skills and Qualifications"));
    b->setObjectName(objectName);
    return b;
}

QWidget *TFrmPer::nextOfKinPage()
{
    Dataset *person = mainDataset();
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    // Builds two identical groups whose columns differ by prefix; for "2", for example, the name
    // is NOK2_NAME and the telephone is NOK2_TEL_NBR.
    for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
        const QString p = QStringLiteral("NOK") + n + QLatin1Char('_');
        QVector<FormField> rows{{QStringLiteral("Name:"), p + QStringLiteral("NAME")}};
        rows += addressRows(p);
        rows += {{QStringLiteral("Tel. No."), p + QStringLiteral("TEL_NBR")},
                 {QStringLiteral("Mob. No."), p + QStringLiteral("MOBILE_NBR")}};
        // Each pass uses a fresh Form, so each group collects only its own controls.
        Form form;
        row->addWidget(formGroup(QStringLiteral("NOK (") + n + QStringLiteral("):"), person, rows, form, resolver()), 1,
                       Qt::AlignTop);
    }
    return page;
}

// A stored skill row keeps its skill (it can only be deleted); a new row is chosen at once.
void TFrmPer::skillStateChanged()
{
    Dataset *skills = dataModule().pFIBDataSetPersonSkill;
    // Only the Insert state counts; a stored row being edited still has its box disabled.
    const bool inserting = skills->state() == Dataset::State::Insert;
    m_skillBox->setEnabled(inserting);
    // Focus moves only on the change into Insert, which m_skillInserting tracks, so further
    // signals during the same insert do not keep pulling focus back to the box.
    if (inserting && !m_skillInserting)
        m_skillBox->setFocus();
    m_skillInserting = inserting;
}

