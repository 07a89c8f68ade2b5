/*
 * Adds action handling to a record editor: the Create Action command, optionally on the toolbar,
 * and, when a list dataset is given, an Actions tab with a filter group, a grid and a second
 * Create Action button. Creating posts the datasets named by saveFirst, inserts a row into the
 * data module's action dataset with the preset's values and opens the action editor on it.
 * Activating a grid row locates that action and opens the same editor. Both commands are
 * re-enabled or disabled each time the editor is shown. The list is re-queried from its base
 * statement and the chosen filter when its tab comes into view, after either command, and before
 * the record's report prints.
 */
#include "ui/editors/ActionListPart.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RecordKind.h"
#include "data/RecordRules.h"
#include "data/TDMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/editors/TFrmEditorBase.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/FixedLists.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/WindowTable.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The key goes under the kind's action field, and the description joins the type, ": ", the number
// text and the key: type "AR", number text "Accident No. " and key 12 give "AR: Accident No. 12".
ActionPreset ActionPreset::of(RecordKindId kind, const QVariant &key)
{
    const RecordKind &k = RecordKinds::kind(kind);
    const QString type = QLatin1String(k.actionType);
    return {type, {{QLatin1String(k.actionField), key}},
            type + QStringLiteral(": ") + QLatin1String(k.numberText) + key.toString()};
}

// Delegates with a default Placement: the command on the toolbar, the tab among the editor's own
// tabs, and showAll before the report.
ActionListPart::ActionListPart(TFrmEditorBase &editor, Dataset *list, PresetSource preset, SaveFirst saveFirst)
    : ActionListPart(editor, list, std::move(preset), std::move(saveFirst), Placement{})
{
}

ActionListPart::ActionListPart(TFrmEditorBase &editor, Dataset *list, PresetSource preset, SaveFirst saveFirst,
                               const Placement &placement)
    : QObject(&editor), m_editor(editor), m_list(list), m_preset(std::move(preset)), m_saveFirst(std::move(saveFirst))
{
    // The command belongs to the editor, so it exists even when no list is given.
    m_command = new QAction(Icons::icon(Icons::CreateAction), QStringLiteral("Create Action"), &editor);
    m_command->setObjectName(QStringLiteral("ActionCreateAction"));
    connect(m_command, &QAction::triggered, this, &ActionListPart::createAction);
    if (placement.toolbar) {
        editor.toolBar()->addSeparator();
        editor.toolBar()->addAction(m_command);
        // The record commands are known pictures; this one keeps its words.
        if (auto *button = qobject_cast<QToolButton *>(editor.toolBar()->widgetForAction(m_command)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The editor's Show events are watched to re-check whether an action editor is already open.
    editor.installEventFilter(this);
    if (placement.printed)
        connect(&editor, &TFrmEditorBase::reportStarting, this, &ActionListPart::showAll);

    // Without a list only the command exists; m_page, m_filter, m_grid and m_create stay null,
    // which refresh, showAll and updateEnabled each check for.
    if (!list)
        return;
    // The declared statement's first line is the list's base statement.
    m_base = list->definition().selectSql.section(QLatin1Char('\n'), 0, 0);

    m_page = new QWidget;
    auto *v = new QVBoxLayout(m_page);
    auto *row = new QHBoxLayout;
    m_create = new QPushButton(QStringLiteral("Create Action "), m_page);
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, &ActionListPart::createAction);
    row->addWidget(m_create);
    m_filter = new DBRadioGroup(QStringLiteral("Filter by"), m_page);
    m_filter->setItems(RecordRules::actionFilterItems(), 6);
    // Item 0 is the starting choice, and showAll returns to it to list every action.
    m_filter->setItemIndex(0);
    connect(m_filter, &DBRadioGroup::itemClicked, this, &ActionListPart::refresh);
    row->addWidget(m_filter, 1);
    v->addLayout(row);
    m_grid = new DatasetGrid(m_page);
    m_grid->setAlternatingRowColors(true);
    m_grid->setDataset(list);
    // Every column in sight at once in an editor, titles whole, the description widest.
    const QFontMetrics fm(m_grid->font());
    // n average characters plus 16 pixels of padding: with an average width of 7, chars(10) is 86.
    auto chars = [&fm](int n) { return fm.averageCharWidth() * n + 16; };
    m_grid->setColumns(
        {{QStringLiteral("ACTION_NBR"), {}, chars(10)},
         {QStringLiteral("ACTION_CATEGORY"), {}, chars(14)},
         {QStringLiteral("ACTION_DESCRIPTION"), {}, chars(36)},
         {QStringLiteral("PRIORITY"), {}, chars(8), FixedLists::actionPriorities()},
         {QStringLiteral("COMPLETE_BY_DATE"), {}, fm.horizontalAdvance(QStringLiteral("Complete by Date")) + 24},
         {QStringLiteral("OWNER_NAME"), {}, chars(20)},
         {QStringLiteral("STATUS"), {}, chars(11), FixedLists::actionStatuses()}});
    connect(m_grid, &DatasetGrid::recordActivated, this, &ActionListPart::openActionFromList);
    v->addWidget(m_grid, 1);
    QTabWidget *tabs = placement.tabs ? placement.tabs : editor.tabs();
    tabs->addTab(m_page, QStringLiteral("Actions"));
    // Only a switch to this tab re-queries the list; changes to other tabs do not.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int i) {
        if (tabs->widget(i) == m_page)
            refresh();
    });
}

bool ActionListPart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_editor && event->type() == QEvent::Show)
        updateEnabled();
    // Returning false lets the Show event still reach the editor.
    return false;
}

// A second action editor must not stack on the one already open (its "..." opened this editor).
void ActionListPart::updateEnabled()
{
    const bool enabled = !WindowTable::actionEditorOpen();
    m_command->setEnabled(enabled);
    if (m_create)
        m_create->setEnabled(enabled);
}

void ActionListPart::refresh()
{
    if (!m_list)
        return;
    // An itemIndex below 0, with nothing chosen, is taken as item 0.
    const int item = qMax(0, m_filter->itemIndex());
    runCommand([&] {
        // Close, statement change and reopen run in one runCommand; if a step throws, the later
        // steps do not run.
        m_list->close();
        m_list->setSelectSql(RecordRules::actionListStatement(m_base, item));
        m_list->open();
    });
}

void ActionListPart::showAll()
{
    if (!m_filter)
        return;
    m_filter->setItemIndex(0);
    refresh();
}

void ActionListPart::createAction()
{
    // Without an action editor a started action would be left pending.
    if (!m_command->isEnabled() || !WindowTable::hasEditor(WindowTable::Action))
        return;
    TDMod &dm = m_editor.dataModule();
    runCommand([&] {
        // saveFirst decides which datasets are posted first, the editor's main dataset when none
        // is given; only datasets in editing are posted, and null entries are skipped.
        const QList<Dataset *> first = m_saveFirst ? m_saveFirst() : QList<Dataset *>{m_editor.mainDataset()};
        for (Dataset *ds : first) {
            if (ds && ds->isEditing())
                ds->post();
        }
        // Without a preset source the new action gets an empty type, no keys and an empty
        // description.
        const ActionPreset preset = m_preset ? m_preset() : ActionPreset{};
        Dataset *action = dm.pFIBDataSetAction;
        action->open();
        action->insert();
        action->setValue(QStringLiteral("ASSOCIATED_RECORD_TYPE"), preset.type);
        for (auto it = preset.keys.cbegin(); it != preset.keys.cend(); ++it)
            action->setValue(it.key(), it.value());
        action->setValue(QStringLiteral("ACTION_DESCRIPTION"), preset.description);
        // The action editor opens on the inserted row, which has not been posted here.
        WindowTable::openKind(WindowTable::Action, dm, &m_editor);
    });
    // The list is re-queried whether or not the command succeeded.
    refresh();
}

void ActionListPart::openActionFromList()
{
    if (!m_list || m_list->currentRow() < 0)
        return;
    TDMod &dm = m_editor.dataModule();
    // The number is taken from the list's current row before the action dataset is touched.
    const QVariant nbr = m_list->value(QStringLiteral("ACTION_NBR"));
    runCommand([&] {
        Dataset *action = dm.pFIBDataSetAction;
        action->open();
        if (!action->locate(QStringLiteral("ACTION_NBR"), nbr)) {
            // A status filter hides it; without one, someone has deleted it and the refresh shows that.
            if (action->isFiltered() && !action->filter().trimmed().isEmpty())
                Messages::information(kRecordHiddenMessage);
            // Either way the editor is not opened, and the refresh below still runs.
            return;
        }
        WindowTable::openKind(WindowTable::Action, dm, &m_editor);
    });
    // Re-queried after the editor has been asked to open, whatever the outcome.
    refresh();
}
