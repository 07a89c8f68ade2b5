/*
 * Builds the equipment editor. It opens the equipment workspace, then builds a details tab from
 * two FormTable groups with their create and maintain buttons. It adds read-only grids over the
 * item's DSE assessments and tests, an action list preset on the item, and notes and properties
 * tabs. The DSE tab's visibility follows the DSE_IND tick through the main dataset's
 * currentChanged, rowChanged and stateChanged signals. The location list is rebuilt from the
 * department whenever the current row moves or changes.
 */
#include "ui/editors/eqpt/TFrmEqpt.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "data/WindowId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/LocationChoices.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/FixedLists.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The item's assessments and tests: read-only grids over the views that follow the item.
DatasetGrid *listOf(Dataset *ds, const QVector<GridColumn> &columns, const QString &name)
{
    // The grid is made without a parent; QTabWidget::addTab reparents it into the tab stack.
    auto *grid = new DatasetGrid;
    grid->setObjectName(name);
    grid->setAlternatingRowColors(true);
    grid->setDataset(ds);
    grid->setColumns(columns);
    return grid;
}

} // namespace

TFrmEqpt::TFrmEqpt(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetEqpt, WindowTable::Equipment, parent)
{
    setObjectName(QStringLiteral("TFrmEqpt"));
    setWindowTitle(QStringLiteral("Equipment"));
    runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::Equipment); });
    newAction()->setToolTip(QStringLiteral("New Equipment"));
    editAction()->setToolTip(QStringLiteral("Edit Equipment"));
    deleteAction()->setToolTip(QStringLiteral("Delete Equipment"));

    setHeader({}, {}, QStringLiteral("Equipment Identifier:"), QStringLiteral("EQUIPMENT_ID"));
    tabs()->addTab(scrolling(buildDetails()), QStringLiteral("Equipment Details"));
    // The tabs must be added in the order of the Tab enum. DSETab is index 1 only because the
    // assessments grid is the second tab added.
    m_assessments = listOf(dm.pFIBDataSetEqptDSEView,
                           {{QStringLiteral("DSE_ASSESSMENT_NBR")},
                            {QStringLiteral("ASSESSMENT_DATE")},
                            {QStringLiteral("ASSESSOR_NAME"), {}, 160},
                            {QStringLiteral("DSE_USER_NAME"), {}, 160},
                            {QStringLiteral("OUTSTANDING_PROBLEMS"), {}, 0, FixedLists::yesNo()}},
                           QStringLiteral("DSEAssessments"));
    tabs()->addTab(m_assessments, QStringLiteral("DSE Assessments"));
    m_tests = listOf(dm.pFIBDataSetEqptTestView,
                     {{QStringLiteral("EQUIPMENT_TEST_NBR")},
                      {QStringLiteral("TEST_DATE")},
                      {QStringLiteral("TESTER_NAME"), {}, 160},
                      {QStringLiteral("TEST_RESULT"), {}, 0, FixedLists::testResults()}},
                     QStringLiteral("EquipmentTests"));
    tabs()->addTab(m_tests, QStringLiteral("Equipment Tests"));

    Dataset *eqpt = mainDataset();
    // The preset reads the current row when an action is created, not when the window is built.
    // For example, id E12 with description Monitor gives "EQPT: Equipment Id. E12 Monitor".
    m_actions = new ActionListPart(*this, dm.pFIBDataSetEqptActions, [eqpt] {
        const QString id = eqpt->value(QStringLiteral("EQUIPMENT_ID")).toString();
        return ActionPreset{QStringLiteral("EQP"),
                            {{QStringLiteral("EQUIPMENT_ID"), id}},
                            QStringLiteral("EQPT: Equipment Id. ") + id + QLatin1Char(' ') +
                                eqpt->value(QStringLiteral("EQUIPMENT_DESCRIPTION")).toString()};
    });
    m_actions->command()->setToolTip(QStringLiteral("Create Action against Equipment"));
    addNotesTab();
    addPropertiesTab();

    // An identifier is a short code: its box stays beside its caption instead of spanning the window.
    QWidget *id = findChild<QWidget *>(QStringLiteral("EQUIPMENT_ID"));
    // The identifier control is found by its object name and used unchecked, so it must exist by
    // this point. In the top grid, column 2 then takes the spare width instead of the box's
    // column.
    id->setFixedWidth(260);
    if (auto *top = qobject_cast<QGridLayout *>(id->parentWidget()->layout())) {
        top->setColumnStretch(1, 0);
        top->setColumnStretch(2, 1);
    }
    // The tab is re-evaluated when the record moves, when the row's values change, and when the
    // dataset's state changes.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(eqpt, signal, this, &TFrmEqpt::followDseIndicator);
    connect(eqpt, &Dataset::stateChanged, this, &TFrmEqpt::followDseIndicator);
    // This sets the tab for the row shown when the window opens, before any signal fires.
    followDseIndicator();
    resize(760, 520);
}

QWidget *TFrmEqpt::buildDetails()
{
    Dataset *eqpt = mainDataset();
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);

    auto *locationGroup = new QGroupBox(QStringLiteral("Location:"), page);
    auto *locationGrid = new QGridLayout(locationGroup);
    m_location = FormTable::build(locationGrid, eqpt,
                                  {{"Location:", "LOCATION_NAME", ControlKind::List},
                                   {"Sub Location:", "SUB_LOCATION", ControlKind::Text},
                                   {"Department:", "DEPARTMENT_NAME", ControlKind::Lookup, {}, ds::LUDep}},
                                  resolver());
    QToolButton *createLocation = createButton(WindowTable::Location, QStringLiteral("Create Location"));
    createLocation->setObjectName(QStringLiteral("CreateLocation"));
    placeBeside(locationGrid, m_location.control(QStringLiteral("LOCATION_NAME")), createLocation);
    QToolButton *createDepartment = createButton(WindowTable::Department, QStringLiteral("Create Department"));
    createDepartment->setObjectName(QStringLiteral("CreateDepartment"));
    placeBeside(locationGrid, m_location.control(QStringLiteral("DEPARTMENT_NAME")), createDepartment);
    // These explicit links run Tab from each create button on to the next field. The chain goes on
    // from the department's button into the Equipment group.
    setTabOrder(createLocation, m_location.control(QStringLiteral("SUB_LOCATION")));
    setTabOrder(m_location.control(QStringLiteral("SUB_LOCATION")),
                m_location.control(QStringLiteral("DEPARTMENT_NAME")));
    v->addWidget(locationGroup);

    auto *itemGroup = new QGroupBox(QStringLiteral("Equipment:"), page);
    auto *itemGrid = new QGridLayout(itemGroup);
    m_details =
        FormTable::build(itemGrid, eqpt,
                         {{"Serial No.", "SERIAL_NUMBER", ControlKind::Text},
                          {"Description:", "EQUIPMENT_DESCRIPTION", ControlKind::Lookup, {}, ds::EqptList},
                          {"Status:",
                           "STATUS",
                           ControlKind::List,
                           {"In Use", "Withdrawn", "Temp. Withdrawn", "For Disposal", "Disposed", "Failed Test"}},
                          {"Display Screen Equipment", "DSE_IND", ControlKind::Check},
                          {"Next Test Date:", "NEXT_TEST_DATE", ControlKind::ReadOnly}},
                         resolver());
    QToolButton *maintainList = maintainButton(win::EqptList, QStringLiteral("Maintain Equipment List"));
    maintainList->setObjectName(QStringLiteral("MaintainEquipmentList"));
    placeBeside(itemGrid, m_details.control(QStringLiteral("EQUIPMENT_DESCRIPTION")), maintainList);
    // This joins the two groups' Tab chains, so Tab passes from the Location group into the serial
    // number.
    setTabOrder(createDepartment, m_details.control(QStringLiteral("SERIAL_NUMBER")));
    setTabOrder(m_details.control(QStringLiteral("SERIAL_NUMBER")),
                m_details.control(QStringLiteral("EQUIPMENT_DESCRIPTION")));
    // Tab goes from the description's maintain button to the status.
    setTabOrder(maintainList, m_details.control(QStringLiteral("STATUS")));
    setTabOrder(m_details.control(QStringLiteral("STATUS")), m_details.control(QStringLiteral("DSE_IND")));
    v->addWidget(itemGroup);
    v->addStretch(1);

    // Both groups' boxes line up, and short values keep short boxes.
    for (QGridLayout *g : {locationGrid, itemGrid}) {
        // A shared minimum caption width makes both groups' boxes start at the same position.
        g->setColumnMinimumWidth(0, 110);
        g->setColumnStretch(1, 1);
    }
    // Status and the next test date hold short values, so their boxes are capped at 180 pixels.
    for (const char *column : {"STATUS", "NEXT_TEST_DATE"})
        m_details.control(QLatin1String(column))->setMaximumWidth(180);

    // The location list is the chosen department's, so it follows the record and its department.
    DBComboBox *places = locationBox();
    // The list is computed afresh on each refresh. rowChanged covers a department edited within
    // the same row, and currentChanged covers a move to another record.
    places->setItemSource([this] { return departmentLocationNames(dataModule(), mainDataset(), false); });
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(eqpt, signal, places, [places] { places->refreshItems(); });
    return page;
}

DBComboBox *TFrmEqpt::locationBox() const
{
    return m_location.control<DBComboBox>(QStringLiteral("LOCATION_NAME"));
}

bool TFrmEqpt::dseTabShown() const
{
    // tabs() is callable only on a non-const editor, hence the const_cast in this const query.
    return const_cast<TFrmEqpt *>(this)->tabs()->isTabVisible(DSETab);
}

void TFrmEqpt::followDseIndicator()
{
    // A hidden QTabWidget tab keeps its index, so DSETab still names the same tab while it is
    // hidden.
    tabs()->setTabVisible(DSETab, isTicked(mainDataset(), QStringLiteral("DSE_IND")));
}
