#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

class ActionDetails;
class QPushButton;
class TActionClass;
class TdmDM;

// The window in which one action of a hazard is entered or changed: Save keeps the values in
// the action, Cancel leaves it as it was.
class TfrmAction : public QDialog
{
    Q_OBJECT
public:
    TfrmAction(TdmDM &dm, QWidget *parent);

    void FormInit();
    void LoadAction(const TActionClass &a);
    void SaveAction(TActionClass &a) const;
    // Category, owner, priority, status and action to be taken must be filled.
    bool ValidData();

    // Opens the window on the action; true when it was saved into it.
    static bool edit(TdmDM &dm, QWidget *parent, TActionClass &a);

    ActionDetails *pnlDetails = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    TdmDM &m_dm;
    EventLog m_events;
};
