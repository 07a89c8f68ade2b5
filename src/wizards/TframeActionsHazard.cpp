/*
 * Shows one hazard's actions as a list with New, Edit and Delete, where each action is entered or
 * changed through TfrmAction::edit rather than in an inline panel. LoadActions fills the list from
 * the hazard's records, and StoreActions writes the rows back in row order. After add, edit or
 * delete, notify calls the hazardChanged callback so the owner can store the hazard; an unset
 * callback is skipped.
 */
#include "wizards/TframeActionsHazard.h"

#include "data/Messages.h"
#include "wizards/ActionListView.h"
#include "wizards/TdmDM.h"
#include "wizards/TfrmAction.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TframeActionsHazard::TframeActionsHazard(TdmDM &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_events{&dm.logger(), QStringLiteral("TframeActionsHazard"), EventStyle::Frame}
{
    setObjectName(QStringLiteral("TframeActionsHazard"));
    auto *h = new QHBoxLayout(this);
    lvActions = new ActionListView(this);
    lvActions->setObjectName(QStringLiteral("lvHazardActions"));
    h->addWidget(lvActions, 1);
    auto *buttons = new QVBoxLayout;
    btnNew = loggedButton(QStringLiteral("New"), QStringLiteral("btnNew"), m_events, this);
    btnEdit = loggedButton(QStringLiteral("Edit"), QStringLiteral("btnEdit"), m_events, this);
    btnDelete = loggedButton(QStringLiteral("Delete"), QStringLiteral("btnDelete"), m_events, this);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch(1);
    h->addLayout(buttons);
    // All entry points, including the double click below, run through guarded with this frame's
    // log.
    connect(btnNew, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { AddAction(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { EditAction(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded(m_events, [this] { DeleteAction(); }); });
    // A double click on a row is Edit, as users expect of a list.
    connect(lvActions, &QTreeWidget::itemDoubleClicked, this, [this] { guarded(m_events, [this] { EditAction(); }); });
}

void TframeActionsHazard::notify()
{
    if (hazardChanged)
        hazardChanged();
}

void TframeActionsHazard::AddAction()
{
    TActionClass a;
    // The action is added only when the editor returns true; a cancelled New leaves the list
    // unchanged and sends no notification.
    if (!TfrmAction::edit(m_dm, this, a))
        return;
    QTreeWidgetItem *row = lvActions->addAction(a);
    lvActions->selectRow(row);
    lvActions->setFocus();
    notify();
}

void TframeActionsHazard::EditAction()
{
    const QList<QTreeWidgetItem *> selected = lvActions->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    // The editor works directly on the row's action; refresh runs only when it returns true, while
    // notify runs in either case.
    if (TfrmAction::edit(m_dm, this, *lvActions->action(row)))
        lvActions->refresh(row);
    notify();
}

void TframeActionsHazard::DeleteAction()
{
    const QList<QTreeWidgetItem *> selected = lvActions->selectedItems();
    if (selected.isEmpty()) {
        Messages::error(QStringLiteral("Select action to delete first!"));
        return;
    }
    // notify runs whether or not the user confirmed, so the owner stores the hazard even when the
    // list is unchanged.
    if (Messages::confirm(QStringLiteral("Delete action?")))
        delete selected.first();
    notify();
}

void TframeActionsHazard::LoadActions(const TActionsRec &actions)
{
    m_events.log(QStringLiteral("[LoadActions] Start"));
    // The list is cleared first, so loading another hazard replaces its rows rather than appending
    // to them.
    lvActions->clear();
    for (const TActionRec &r : actions)
        lvActions->addAction(TActionClass(r));
    m_events.log(QStringLiteral("[LoadActions] Finish"));
}

void TframeActionsHazard::StoreActions(TActionsRec &actions) const
{
    m_events.log(QStringLiteral("[StoreActions] Start"));
    const QList<QTreeWidgetItem *> rows = lvActions->rows();
    // resize to the row count drops surplus old entries. For example, 5 stored actions and 3 rows
    // leave 3, each overwritten from its row.
    actions.resize(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        actions[i] = lvActions->action(rows.at(i))->toRec();
    m_events.log(QStringLiteral("[StoreActions] Finish"));
}
