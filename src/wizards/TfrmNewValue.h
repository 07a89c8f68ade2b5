#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmDM;

// Adds a value to one of the lookup lists: 1 hazard, 2 permit, 3 protective equipment,
// 4 people at risk (saved at once), 5 a person's name (not saved). Closes with OK (1) and the
// new value, Cancel (2), or Abort (3) when the save failed.
class TfrmNewValue : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Hazard = 1, Permit, PPE, PAR, Person };
    enum Result { ResultOk = 1, ResultCancel = 2, ResultAbort = 3 };

    TfrmNewValue(TdmDM &dm, int kind, QWidget *parent);

    QString value() const;
    static int execute(TdmDM &dm, int kind, QWidget *parent, QString *value);

    QLabel *lblValue = nullptr;
    QLineEdit *edValue = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void ok();

    TdmDM &m_dm;
    int m_kind;
    EventLog m_events;
};
