/*
 * Builds the equipment test editor. An EquipmentItemBox sits at the top of the body, above a test
 * page from FormTable with a create-person button beside the tester, a qualification notice above
 * the tabs, and an action list preset on the tested item. followResult reveals Fail Details the
 * first time the current record's result is "Fail". From then on the memo stays shown, and the
 * grid's row stretch moves onto its row.
 */
#include "ui/editors/eqpt/TFrmEqptTest.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBDateTime.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/ActionListPart.h"
#include "ui/editors/EditorHelpers.h"
#include "ui/editors/QualificationNotice.h"
#include "ui/editors/eqpt/EquipmentItemBox.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmEqptTest::TFrmEqptTest(TDMod &dm, QWidget *parent)
    : TFrmEditorBase(dm, dm.pFIBDataSetEqptTest, WindowTable::EquipmentTest, parent)
{
    setObjectName(QStringLiteral("TFrmEqptTest"));
    setWindowTitle(QStringLiteral("Equipment Test"));
    runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::EquipmentTests); });
    newAction()->setToolTip(QStringLiteral("New Equipment Test"));
    editAction()->setToolTip(QStringLiteral("Edit Equipment Test"));
    deleteAction()->setToolTip(QStringLiteral("Delete Equipment Test"));
    Dataset *test = mainDataset();

    // The item box is owned through unique_ptr, while its widget is parented to this window.
    m_item = std::make_unique<EquipmentItemBox>(
        this, test, createButton(WindowTable::Equipment, QStringLiteral("Create Equipment")), resolver());
    // Index 0 puts the item box above everything else in the body.
    body()->insertWidget(0, m_item->widget());

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_test = FormTable::build(grid, test,
                              {{"Test No.", "EQUIPMENT_TEST_NBR", ControlKind::ReadOnly},
                               {"Test Date:", "TEST_DATE", ControlKind::Date},
                               {"Tester:", "TESTER_NAME", ControlKind::Lookup, {}, ds::LUPer, "FULL_NAME"},
                               {"Test Result:", "TEST_RESULT", ControlKind::List, {"Pass", "Fail"}},
                               {"Fail Details:", "FAIL_DETAILS", ControlKind::Memo},
                               {"Documents:", "DOCUMENTATION_LOCATION", ControlKind::Text}},
                              resolver());
    QWidget *tester = m_test.control(QStringLiteral("TESTER_NAME"));
    QToolButton *createPerson = createButton(WindowTable::Person, QStringLiteral("Create Person"));
    createPerson->setObjectName(QStringLiteral("CreatePerson"));
    placeBeside(grid, tester, createPerson);
    // Tab goes from the tester's create button to the result box.
    setTabOrder(createPerson, m_test.control(QStringLiteral("TEST_RESULT")));
    for (const char *column : {"EQUIPMENT_TEST_NBR", "TEST_DATE", "TEST_RESULT"})
        m_test.control(QLatin1String(column))->setMaximumWidth(140);
    tester->setMinimumWidth(220);
    // Until a failure shows, the documents row sits under the result and the page's space below;
    // then the fail details take it.
    int col = 0, rs = 0, cs = 0;
    // col, rs and cs are only outputs that getItemPosition requires; only the fail row is kept.
    grid->getItemPosition(grid->indexOf(m_test.control(QStringLiteral("FAIL_DETAILS"))), &m_failRow, &col, &rs, &cs);
    m_grid = grid;
    // m_spaceRow is one past the last used row, an empty row that absorbs spare height. For
    // example, with rows 0 to 5 in use, rowCount is 6.
    m_spaceRow = grid->rowCount();
    grid->setRowStretch(m_failRow, 0);
    grid->setRowStretch(m_spaceRow, 1);
    addPastCheck(m_test.control<DBDateEdit>(QStringLiteral("TEST_DATE")));
    tabs()->addTab(scrolling(page), QStringLiteral("Equipment Test:"));
    addNotesTab();
    addPropertiesTab();
    // Whether the tester was qualified on the day; the record saves either way.
    auto *qualified = new QualificationNotice(dataModule(), mainDataset(),
                                              {CompetenceRule::Task::EquipmentTest,
                                               QStringLiteral("Tester"),
                                               QStringLiteral("TESTER_NAME"),
                                               {QStringLiteral("TEST_DATE")}},
                                              this);
    // Inserting at the tabs' index places the notice between the item box and the tabs.
    body()->insertWidget(body()->indexOf(tabs()), qualified);
    qualified->refresh();

    // Raised against the tested item; the test number only goes into the description.
    m_actions = new ActionListPart(*this, nullptr, [this, test] {
        // The preset reads the current row when an action is created. For example, id E12,
        // description Monitor and test 7 give "EQPT: Equipment Id. E12 Monitor Test No. 7".
        const QString id = test->value(QStringLiteral("EQUIPMENT_ID")).toString();
        return ActionPreset{QStringLiteral("EQP"),
                            {{QStringLiteral("EQUIPMENT_ID"), id}},
                            QStringLiteral("EQPT: Equipment Id. ") + id + QLatin1Char(' ') +
                                test->text(QStringLiteral("LkupEqptDescription")) + QStringLiteral(" Test No. ") +
                                test->value(QStringLiteral("EQUIPMENT_TEST_NBR")).toString()};
    });
    m_actions->command()->setToolTip(QStringLiteral("Create Action against Equipment"));

    // Only moves and row edits are followed; the result is checked again on each of them.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowChanged})
        connect(test, signal, this, &TFrmEqptTest::followResult);
    // The memo and its caption start hidden, and followResult may show them at once for the
    // opening record.
    m_test.control(QStringLiteral("FAIL_DETAILS"))->hide();
    m_test.caption(QStringLiteral("FAIL_DETAILS"))->hide();
    followResult();
    resize(640, 480);
}

TFrmEqptTest::~TFrmEqptTest() = default;

void TFrmEqptTest::followResult()
{
    Dataset *test = mainDataset();
    // Nothing is done if the memo is already shown, the dataset is closed, there is no current
    // row, or the result is anything but exactly "Fail". Nothing hides it again, so a later record
    // that passed still shows the memo.
    if (m_failShown || !test->isOpen() || test->currentRow() < 0 ||
        test->value(QStringLiteral("TEST_RESULT")).toString() != QLatin1String("Fail"))
        return;
    m_failShown = true;
    // The fail row takes the spare height from the empty row below.
    m_grid->setRowStretch(m_failRow, 1);
    m_grid->setRowStretch(m_spaceRow, 0);
    m_test.control(QStringLiteral("FAIL_DETAILS"))->show();
    m_test.caption(QStringLiteral("FAIL_DETAILS"))->show();
}
