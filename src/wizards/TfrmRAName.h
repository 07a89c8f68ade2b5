#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TdmDM;

// Asked by the risk assessment import when an assessment's name is taken: OK with a new name
// that is free, or Skip (Abort, 3) to leave the assessment out.
class TfrmRAName : public QDialog
{
    Q_OBJECT
public:
    enum Result { ResultOk = 1, ResultAbort = 3 };

    TfrmRAName(TdmDM &dm, const QString &oldName, QWidget *parent);

    QString newName() const;
    void CheckName();

    // ResultOk with the new name in *name, or ResultAbort.
    static int ask(TdmDM &dm, const QString &oldName, QWidget *parent, QString *name);

    QLineEdit *edOldName, *edNewName;
    QLabel *lblStatus;
    QPushButton *btnOK, *btnSkip;

protected:
    void reject() override {}

private:
    TdmDM &m_dm;
    EventLog m_events;
};
