#pragma once

#include "wizards/WizardEvents.h"
#include "wizards/WizardTypes.h"

#include <QWidget>

#include <functional>

class ActionListView;
class QPushButton;
class TdmDM;

// The actions of one hazard in the risk assessment wizard: a list with New, Edit and Delete,
// each action entered in the action window. After every change the wizard is told to store
// the hazard, which takes the rows back with StoreActions.
class TframeActionsHazard : public QWidget
{
    Q_OBJECT
public:
    TframeActionsHazard(TdmDM &dm, QWidget *parent = nullptr);

    void LoadActions(const TActionsRec &actions);
    // Replaces the hazard's actions by the rows, in row order.
    void StoreActions(TActionsRec &actions) const;

    void AddAction();
    void EditAction();
    void DeleteAction();

    // The wizard's "store the current hazard".
    std::function<void()> hazardChanged;

    ActionListView *lvActions = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;

private:
    void notify();

    TdmDM &m_dm;
    EventLog m_events;
};
