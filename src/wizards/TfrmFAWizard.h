#pragma once

#include "wizards/WizardShell.h"
#include "wizards/WizardTypes.h"

#include <QVector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimeEdit;
class TframeActions;

// Records one first aid treatment that is not part of an accident report: when and to whom,
// the person's particulars, the injury, the treatment and who gave it, the ambulance, actions
// and further information. Nothing is written before the last Next.
class TfrmFAWizard : public WizardShell
{
    Q_OBJECT
public:
    TfrmFAWizard(TdmDM &dm, QWidget *host);
    ~TfrmFAWizard() override;

    void Init();
    void LoadRec();

    // Whole years from birth to today: the integer part of Y + M / 12 + D / 365, with Y, M
    // and D the differences of the year, month and day numbers; 0 without a date of birth.
    static int ageInYears(const QDate &birth, const QDate &today);

    // tsDetails
    QDateEdit *dtIncidentDate;
    QTimeEdit *tmIncidentTime;
    QComboBox *cbPersonName, *cbGender;
    QPlainTextEdit *mmHomeAddress;
    QLineEdit *edHomeTel, *edEmpNo, *edJobTitle, *edDepartment;
    QSpinBox *seAge;
    // tsTreatment
    QPlainTextEdit *mmInjury, *mmTreatment, *mmHospital;
    QComboBox *cbCareProvider, *cbAmbulance;
    QLabel *lblHospital;
    // tshActions, tsInfo, tsResult
    TframeActions *frameActions;
    QPlainTextEdit *mmInfo;
    QLabel *lblResult;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildDetails();
    void buildTreatment();
    void buildRest();
    void LoadPersonDetails();
    void ambulanceChanged();
    bool refuse(QWidget *control, const QString &message);
    bool checkDetails();
    bool checkTreatment();
    void SaveFirstAidRecord();

    // Parallel to the entries of the person box.
    QVector<TFirstAid> m_persons;
    bool m_timesSet = false;
};
