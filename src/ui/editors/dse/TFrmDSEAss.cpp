/*
 * Edits DSE assessment records from the main assessment dataset, with the question answers kept in
 * a second dataset that follows it in the save order. The constructor opens the workspace datasets
 * and builds the rest of the window: an equipment box with the user lookup above the tabs, the
 * details, questions, notes and properties pages, a qualification notice, and a Create Action
 * drop-down. followChecks shows or hides the training date and the problem details after each
 * current-row, row or state change. tabChanging posts a pending edit before another page may show,
 * and returns to the old page if the post fails.
 */
#include "ui/editors/dse/TFrmDSEAss.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/RecordKind.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/QualificationNotice.h"
#include "ui/editors/dse/DSEQuestionList.h"
#include "ui/editors/eqpt/EquipmentItemBox.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFrmDSEAss::TFrmDSEAss(TDMod &dm, QWidget *parent)
    : TFrmEditorBase(dm, dm.pFIBDataSetDSEAss, WindowTable::DSEAssessment, parent)
{
    setObjectName(QStringLiteral("TFrmDSEAss"));
    setWindowTitle(QStringLiteral("Display Screen Equipment Assessment"));
    runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::DSEAssessments); });
    // The assessment comes before its question rows in the save order.
    setSaveOrder({dm.pFIBDataSetDSEAss, dm.pFIBDataSetDSEAssQ});
    newAction()->setToolTip(QStringLiteral("New DSE Assessment"));
    editAction()->setToolTip(QStringLiteral("Edit DSE Assessment"));
    deleteAction()->setToolTip(QStringLiteral("Delete DSE Assessment"));
    Dataset *ass = mainDataset();

    m_item = std::make_unique<EquipmentItemBox>(
        this, ass, createButton(WindowTable::Equipment, QStringLiteral("Create Equipment")), resolver());
    QToolButton *createUser = createButton(WindowTable::Person, QStringLiteral("Create Person"));
    createUser->setObjectName(QStringLiteral("CreateUser"));
    // The DSE user is a lookup on FULL_NAME that stores into DSE_USER_NAME, with a Create Person
    // button beside it.
    m_item->addChoice({"DSE User Name:", "DSE_USER_NAME", ControlKind::Lookup, {}, ds::LUPer, "FULL_NAME"},
                      createUser);
    body()->insertWidget(0, m_item->widget());

    // Before the pages are added: a new assessment is stored before another page shows.
    connect(tabs(), &QTabWidget::currentChanged, this, &TFrmDSEAss::tabChanging);
    tabs()->addTab(scrolling(buildDetails()), QStringLiteral("Assessment Details:"));
    m_questions = new DSEQuestionList(dm.pFIBDataSetDSEAssQ);
    tabs()->addTab(m_questions, QStringLiteral("Assessment Questions"));
    addNotesTab();
    addPropertiesTab();
    // Whether the assessor was qualified on the day; the record saves either way.
    auto *qualified = new QualificationNotice(dataModule(), mainDataset(),
                                              {CompetenceRule::Task::DseAssessment,
                                               QStringLiteral("Assessor"),
                                               QStringLiteral("ASSESSOR_NAME"),
                                               {QStringLiteral("ASSESSMENT_DATE")}},
                                              this);
    // Inserted at the tabs' current index, so the notice sits directly above the tab pages.
    body()->insertWidget(body()->indexOf(tabs()), qualified);
    qualified->refresh();
    buildCreateAction();

    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(ass, signal, this, &TFrmDSEAss::followChecks);
    connect(ass, &Dataset::stateChanged, this, &TFrmDSEAss::followChecks);
    followChecks();
    resize(760, 620);
}

TFrmDSEAss::~TFrmDSEAss() = default;

QWidget *TFrmDSEAss::buildDetails()
{
    Dataset *ass = mainDataset();
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("Assessment:"), page);
    auto *grid = new QGridLayout(group);
    m_details = FormTable::build(
        grid, ass,
        {{"Assessment No.", "DSE_ASSESSMENT_NBR", ControlKind::ReadOnly},
         {"Assessor Name:", "ASSESSOR_NAME", ControlKind::Lookup, {}, ds::Person, "FULL_NAME"},
         {"Assessment Date:", "ASSESSMENT_DATE", ControlKind::Date},
         {"Risk Status:", "RISK_STATUS", ControlKind::List, {"Minimal", "Low", "Medium", "High"}},
         {"Next Assessment Date:", "NEXT_DSE_ASSESSMENT_DATE", ControlKind::ReadOnly},
         {"Documents:", "DOCUMENTATION_LOCATION", ControlKind::Text},
         {"On-line Assessment", "ONLINE_ASSESSMENT", ControlKind::Check},
         {"Attended Training", "ATTENDED_TRG", ControlKind::Check},
         {"Training Date:", "TRG_DATE", ControlKind::Date},
         {"Sent Information on DSE", "RECEIVED_INFO", ControlKind::Check},
         {"Outstanding Problems", "OUTSTANDING_PROBLEMS", ControlKind::Check},
         {"Problem Details:", "PROBLEM_DETAILS", ControlKind::Memo}},
        resolver());
    QWidget *assessor = m_details.control(QStringLiteral("ASSESSOR_NAME"));
    QToolButton *createAssessor = createButton(WindowTable::Person, QStringLiteral("Create Person"));
    createAssessor->setObjectName(QStringLiteral("CreateAssessor"));
    // The Create Person button goes in the assessor's grid cell, and the Tab key then moves from
    // it to the assessment date.
    placeBeside(grid, assessor, createAssessor);
    setTabOrder(createAssessor, m_details.control(QStringLiteral("ASSESSMENT_DATE")));
    for (const char *column :
         {"DSE_ASSESSMENT_NBR", "ASSESSMENT_DATE", "RISK_STATUS", "NEXT_DSE_ASSESSMENT_DATE", "TRG_DATE"})
        m_details.control(QLatin1String(column))->setMaximumWidth(160);
    assessor->setMinimumWidth(220);
    grid->setColumnMinimumWidth(0, 140);
    for (const char *column : {"ASSESSMENT_DATE", "TRG_DATE"})
        addPastCheck(m_details.control<DBDateEdit>(QLatin1String(column)));
    v->addWidget(group, 1);
    return page;
}

// One toolbar button dropping down the two kinds of action an assessment raises.
void TFrmDSEAss::buildCreateAction()
{
    Dataset *ass = mainDataset();
    // The placement passes no list widget and both flags false, so each part gives only its
    // command and shows no list in the window.
    const ActionListPart::Placement menuOnly{nullptr, false, false};
    m_againstEquipment = new ActionListPart(
        *this, nullptr,
        [ass] {
            // Read when the command runs, not at build time, so the preset follows the assessment
            // that is current at the moment of the click.
            const QString id = ass->value(QStringLiteral("EQUIPMENT_ID")).toString();
            // Kind "EQP", keyed by EQUIPMENT_ID, with a description built from the ID and the
            // looked-up equipment description; for example, ID 42 and "Monitor" give "EQPT:
            // Equipment Id. 42 Monitor".
            return ActionPreset{QStringLiteral("EQP"),
                                {{QStringLiteral("EQUIPMENT_ID"), id}},
                                QStringLiteral("EQPT: Equipment Id. ") + id + QLatin1Char(' ') +
                                    ass->text(QStringLiteral("LkupEqptDescription"))};
        },
        {}, menuOnly);
    m_againstEquipment->command()->setText(QStringLiteral("Action against Equipment"));
    m_againstPerson = new ActionListPart(
        *this, nullptr,
        [ass] {
            const QString name = ass->value(QStringLiteral("DSE_USER_NAME")).toString();
            // The person preset is keyed by the DSE user's name.
            return ActionPreset::of(RecordKindId::Person, name);
        },
        {}, menuOnly);
    m_againstPerson->command()->setText(QStringLiteral("Action against Person"));

    auto *menu = new QMenu(this);
    menu->addAction(m_againstEquipment->command());
    menu->addAction(m_againstPerson->command());
    m_createAction = new QToolButton(this);
    m_createAction->setObjectName(QStringLiteral("CreateAction"));
    m_createAction->setText(QStringLiteral("Create Action"));
    // Looks as the other editors' Create Action does.
    m_createAction->setIcon(Icons::icon(Icons::CreateAction));
    m_createAction->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_createAction->setToolTip(QStringLiteral("Create Action against Equipment or Person"));
    // InstantPopup opens the menu on any click, so the button has no default action of its own.
    m_createAction->setPopupMode(QToolButton::InstantPopup);
    m_createAction->setMenu(menu);
    toolBar()->addSeparator();
    toolBar()->addWidget(m_createAction);
    // Both commands follow whether an action editor is open below; the button follows them.
    connect(m_againstEquipment->command(), &QAction::changed, this,
            [this] { m_createAction->setEnabled(m_againstEquipment->command()->isEnabled()); });
}

void TFrmDSEAss::tabChanging(int index)
{
    // Adding the first page makes it current: that is no change of page.
    if (m_switchingBack || index == m_lastTab) return;
    Dataset *ass = mainDataset();
    // The assessment is stored first; one that cannot be stored keeps its page.
    if (ass->isEditing() && !runCommand([ass] { ass->post(); })) {
        // Setting the flag makes the currentChanged signal raised by the switch back return early,
        // so the failed post is not tried again.
        m_switchingBack = true;
        tabs()->setCurrentIndex(m_lastTab);
        m_switchingBack = false;
        return;
    }
    // Recorded only after a successful post, or when nothing was being edited.
    m_lastTab = index;
}

void TFrmDSEAss::followChecks()
{
    Dataset *ass = mainDataset();
    const bool training = isTicked(ass, QStringLiteral("ATTENDED_TRG"));
    const bool problems = isTicked(ass, QStringLiteral("OUTSTANDING_PROBLEMS"));
    // The training date shows only when ATTENDED_TRG is ticked, and the problem details only when
    // OUTSTANDING_PROBLEMS is ticked. Each control is hidden together with its caption, and its
    // value is kept.
    for (const auto &[column, shown] : {std::pair{"TRG_DATE", training}, std::pair{"PROBLEM_DETAILS", problems}}) {
        m_details.control(QLatin1String(column))->setVisible(shown);
        m_details.caption(QLatin1String(column))->setVisible(shown);
    }
}
