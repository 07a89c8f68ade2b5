#pragma once

#include "wizards/WizardEvents.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TdmDM;

// Asked by the risk assessment import when the database lacks an assessment's department (kind
// 0), location (1) or author (2): use an existing value, create a new one, or set "Unknown".
// What the user creates is added at once; the dialog closes only through Save.
class TfrmValue : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Department = 0, Location = 1, Author = 2 };

    struct Input
    {
        int kind = Department;
        int number = 0;
        QString type, name, value, forename, middleName, surname, gender;
    };

    TfrmValue(TdmDM &dm, const Input &input, QWidget *parent);

    void Init();
    void EnableButtons();
    // The value to use; valid after Save.
    QString result() const { return m_result; }

    // Shows the dialog and returns the value to use.
    static QString ask(TdmDM &dm, const Input &input, QWidget *parent);

    QLineEdit *edNumber, *edType, *edRAName, *edValue;
    QRadioButton *rbExisting, *rbNew, *rbUnknown;
    QComboBox *cbExisting;
    QLabel *lblName, *lblForename, *lblMiddleName, *lblSurname, *lblGender;
    QLineEdit *edName, *edForename, *edMiddleName, *edSurname;
    QComboBox *cbGender;
    QPushButton *btnSave;

protected:
    void reject() override {}

private:
    void OpenQueries();
    void save();

    TdmDM &m_dm;
    Input m_in;
    EventLog m_events;
    QString m_result;
};
