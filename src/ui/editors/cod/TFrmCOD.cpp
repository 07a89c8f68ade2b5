/*
 * Builds and drives the case of disease report editor on top of TFrmEditorBase. It has a header
 * row with the number and report date, a two-column incident page, a notes tab, an actions list
 * and a properties tab. The controls are registered in m_form by column, and the accessors and
 * FollowUpRules find them there. Two follow-up rules tie an answer to the memo that explains it.
 * They are applied again when the record, the dataset state or the front tab changes. A new record
 * is given today's date and "Yes" for working here.
 */
#include "ui/editors/cod/TFrmCOD.h"

#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/FollowUpRules.h"
#include "ui/editors/FormLayout.h"
#include "ui/editors/PersonDetails.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/EditorHelpers.h"

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace formlayout;

const QString TFrmCOD::kWorksHere = QStringLiteral("AFF_PERSON_WORK_AT_THIS_ADDR");
const QString TFrmCOD::kWhereTheyWork = QStringLiteral("WHERE_DO_THEY_NORM_WORK_ADDR");
const QString TFrmCOD::kAffectedPerson = QStringLiteral("IS_THE_AFFECTED_PERSON");
const QString TFrmCOD::kDetails = QStringLiteral("IS_THE_AFFECTED_PERSON_DETAILS");

namespace {

// Answers offered for the affected person's status. Three of them are listed in the details rule
// set up in buildIncident.
const QStringList kAffectedPersonItems{QStringLiteral("one of your employees"), QStringLiteral("on a training scheme"),
                                       QStringLiteral("on work experience"), QStringLiteral("employed by someone else"),
                                       QStringLiteral("other")};

} // namespace

TFrmCOD::TFrmCOD(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetCOD, WindowTable::CaseOfDisease, parent)
{
    setObjectName(QStringLiteral("TFrmCOD"));
    setWindowTitle(QStringLiteral("Case of Disease Report (F2508A Report for RIDDOR)"));
    openWorkspaceDatasets(Workspace::DiseaseReports);
    m_people = new PersonDetails(dm, this);

    QWidget *header =
        fieldRow(mainDataset(),
                 {{"COD No.", "COD_NBR", ControlKind::ReadOnly}, {"Report Date:", "REPORT_DATE", ControlKind::Date}},
                 {8, 10}, resolver(), this);
    body()->insertWidget(0, header);
    // fieldRow does not register into m_form, so the header's date box is added by hand here;
    // reportDate() finds it through m_form.
    m_form.insert(QStringLiteral("REPORT_DATE"), header->findChild<DBDateEdit *>(QStringLiteral("REPORT_DATE")));

    // The tab index is kept so the handler below can tell when the incident page comes to the
    // front.
    const int incident = tabs()->addTab(scrolling(buildIncident()), QStringLiteral("Incident Details"));
    m_form.insert(QStringLiteral("ADDITIONAL_INFORMATION"),
                  addNotesTab(QStringLiteral("ADDITIONAL_INFORMATION"), QStringLiteral("Additional Information")));
    // The lambda reads COD_NBR each time it is called, so the preset uses the number of the record
    // that is current at that moment.
    m_actions = new ActionListPart(*this, dm.pFIBDataSetCODActions, [this] {
        const QVariant nbr = mainDataset()->value(QStringLiteral("COD_NBR"));
        return ActionPreset::of(RecordKindId::CaseOfDisease, nbr);
    });
    m_actions->command()->setToolTip(QStringLiteral("Create an Action against the Case of Disease Report"));
    addPropertiesTab();

    connect(tabs(), &QTabWidget::currentChanged, this, [this, incident](int index) {
        if (index == incident) incidentInFront();
    });
    // The details shown follow the record shown.
    connect(mainDataset(), &Dataset::currentChanged, this, [this] { applyFollowUps(false); });
    connect(mainDataset(), &Dataset::rowsReset, this, [this] { applyFollowUps(false); });
    resize(1040, 720);
}

// A caption too long to stand beside its box goes above it.
QWidget *TFrmCOD::captionAbove(QGridLayout *grid, const QString &caption, const FormField &field, QWidget *parent)
{
    // Appends below the grid's last row. An empty QGridLayout still reports one row, so an empty
    // cell at 0,0 means starting at row 0.
    int row = grid->rowCount();
    if (row == 1 && !grid->itemAtPosition(0, 0)) row = 0;
    QWidget *box = FormTable::create(field, mainDataset(), resolver(), parent);
    box->setObjectName(field.column);
    // With a caption, the label takes a full-width row of its own and the box goes on the next
    // row; without one, the box takes the first free row. The label is the buddy, so its mnemonic
    // focuses the box.
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption, parent);
        label->setWordWrap(true);
        label->setBuddy(box);
        grid->addWidget(label, row++, 0, 1, 2);
        m_form.insert(field.column, box, label);
    }
    // Memos fill both columns and their row takes spare height. Other boxes keep their own width
    // and sit at the left.
    grid->addWidget(box, row, 0, 1, 2, field.kind == ControlKind::Memo ? Qt::Alignment() : Qt::AlignLeft);
    if (field.kind == ControlKind::Memo) grid->setRowStretch(row, 1);
    m_form.insert(field.column, box);
    return box;
}

QWidget *TFrmCOD::buildIncident()
{
    Dataset *cod = mainDataset();
    auto *page = new QWidget;
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *author = new QGroupBox(QStringLiteral("About you (the Author):"), page);
    auto *authorGrid = new QGridLayout(author);
    m_form.take(FormTable::build(
        authorGrid, cod,
        {{"What is your name:", "AUTHOR_NAME", ControlKind::List},
         {"What is your job title:", "AUTHOR_JOB_TITLE", ControlKind::Text},
         {"What is your telephone number:", "AUTHOR_TEL_NBR", ControlKind::Text},
         {"Does the affected person \nusually work at your address:", kWorksHere, ControlKind::List, {"Yes", "No"}},
         {"Where do they normally work:", kWhereTheyWork, ControlKind::Memo}},
        resolver()));
    left->addWidget(author);

    auto *affected = new QGroupBox(QStringLiteral("About the affected person:"), page);
    auto *affectedGrid = new QGridLayout(affected);
    m_form.take(FormTable::build(affectedGrid, cod,
                                 {{"Affected Person:", "PERSON_NAME", ControlKind::EditableList},
                                  {"What is their Date of Birth:", "DOB", ControlKind::Date},
                                  {"Job Title:", "JOB_TITLE", ControlKind::Text},
                                  {"Gender:", "GENDER", ControlKind::Radio, {"Male", "Female"}, {}, {}, 2},
                                  {"Is the affected person:", kAffectedPerson, ControlKind::List, kAffectedPersonItems},
                                  {"Give details:", kDetails, ControlKind::Memo}},
                                 resolver()));
    left->addWidget(affected);
    left->addStretch(1);
    // The two groups of the column share one line of boxes.
    int captions = 0;
    for (QGridLayout *grid : {authorGrid, affectedGrid})
        for (int r = 0; r < grid->rowCount(); ++r)
            if (QLayoutItem *item = grid->itemAtPosition(r, 0)) captions = qMax(captions, item->sizeHint().width());
    for (QGridLayout *grid : {authorGrid, affectedGrid})
        grid->setColumnMinimumWidth(0, captions);

    auto *work = new QGroupBox(QStringLiteral("Describe the work that led to the disease:"), page);
    auto *workGrid = new QGridLayout(work);
    // No caption is given, because the group box title already asks the question.
    captionAbove(workGrid, {}, {{}, "DESCRIBE_WK_THAT_LED_TO_DISEASE", ControlKind::Memo}, work);
    right->addWidget(work, 1);

    auto *disease = new QGroupBox(QStringLiteral("The disease you are reporting:"), page);
    auto *diseaseGrid = new QGridLayout(disease);
    captionAbove(diseaseGrid,
                 QStringLiteral("Please give:\n  - the name of the disease, and the type of work it is associated "
                                "with, or\n  - the name and number of the disease"),
                 {{}, "DISEASE_REPORTING", ControlKind::Memo}, disease);
    captionAbove(diseaseGrid,
                 QStringLiteral("What is the date of the statement of the doctor who first diagnosed or confirmed "
                                "the disease: "),
                 {{}, "DR_STATEMENT_DATE", ControlKind::Date}, disease);
    captionAbove(diseaseGrid, QStringLiteral("What is the name and address of the doctor:"),
                 {{}, "DR_NAME_AND_ADDR", ControlKind::Memo}, disease);
    // The link goes in a new row below the last box, spanning both columns.
    diseaseGrid->addWidget(guidanceLink(QStringLiteral("F2508A"), disease), diseaseGrid->rowCount(), 0, 1, 2);
    right->addWidget(disease, 2);

    // The binding has to come after both groups are built, because authorBox and personBox look
    // their controls up in m_form.
    m_people->bindAuthorBox(authorBox(), cod);
    m_people->bindPersonNameBox(personBox(), cod, true);
    limitTyping(personBox());
    for (const QString &memo : {kWhereTheyWork, kDetails})
        memoLines(control(memo), 3);
    keepRowHeight(authorGrid, control(kWhereTheyWork));
    keepRowHeight(affectedGrid, control(kDetails));
    memoLines(control(QStringLiteral("DESCRIBE_WK_THAT_LED_TO_DISEASE")), 5);
    for (const char *memo : {"DISEASE_REPORTING", "DR_NAME_AND_ADDR"})
        memoLines(control(QLatin1String(memo)), 3);
    for (const char *date : {"DOB", "DR_STATEMENT_DATE"})
        fixWidth(control(QLatin1String(date)), 10);
    fixWidth(control(kWorksHere), 5);

    m_rules = new FollowUpRules(cod, this);
    // Working here lists "No" for the where-they-work memo. The affected-person rule lists three
    // of its five answers for the details memo.
    m_rules->add({kWorksHere, {QStringLiteral("No")}, true, {kWhereTheyWork}, false, true});
    m_rules->add(
        {kAffectedPerson,
         {QStringLiteral("on a training scheme"), QStringLiteral("employed by someone else"), QStringLiteral("other")},
         true,
         {kDetails},
         false,
         false});
    // The rules are given the question boxes and, for each follow-up column, its control and
    // caption, all found through m_form by column.
    m_rules->setQuestion(kWorksHere, control<DBComboBox>(kWorksHere));
    m_rules->setQuestion(kAffectedPerson, control<DBComboBox>(kAffectedPerson));
    for (const QString &c : {kWhereTheyWork, kDetails})
        m_rules->setWidgets(c, {control(c), caption(c)});
    // Working elsewhere asks where; working here moves on to the affected person.
    connect(control<DBComboBox>(kWorksHere), &DBComboBox::textChosen, this, [this](const QString &answer) {
        // Only an answer other than "No" moves focus here.
        if (answer != QLatin1String("No")) personBox()->setFocus();
    });
    return page;
}

DBComboBox *TFrmCOD::authorBox() const
{
    return control<DBComboBox>(QStringLiteral("AUTHOR_NAME"));
}
DBComboBox *TFrmCOD::personBox() const
{
    return control<DBComboBox>(QStringLiteral("PERSON_NAME"));
}
DBDateEdit *TFrmCOD::reportDate() const
{
    return control<DBDateEdit>(QStringLiteral("REPORT_DATE"));
}

void TFrmCOD::applyFollowUps(bool moveFocus)
{
    // Both rules are evaluated against the current record. Every call in this file passes false
    // for moveFocus.
    m_rules->apply(kWorksHere, moveFocus);
    m_rules->apply(kAffectedPerson, moveFocus);
}

void TFrmCOD::incidentInFront()
{
    applyFollowUps(false);
    reportDate()->setFocus();
}

void TFrmCOD::mainStateChanged()
{
    Dataset *cod = mainDataset();
    switch (cod->state()) {
    case Dataset::State::Insert:
        // The defaults are written inside runCommand, so a failing write is reported instead of
        // leaving the state handler. The rules are applied after it, so they see the "Yes".
        runCommand([cod] {
            cod->setValue(QStringLiteral("REPORT_DATE"), Clock::today());
            cod->setValue(kWorksHere, QStringLiteral("Yes"));
        });
        applyFollowUps(false);
        break;
    case Dataset::State::Browse:
        // Saved or cancelled: the answers shown may be the stored ones again.
        applyFollowUps(false);
        break;
    default:
        break;
    }
}

void TFrmCOD::showEvent(QShowEvent *event)
{
    TFrmEditorBase::showEvent(event);
    // Only the first show brings the incident page forward and focuses the report date. Later
    // shows leave the focus alone.
    if (m_shown) return;
    m_shown = true;
    if (tabs()->currentIndex() == IncidentTab) incidentInFront();
}
