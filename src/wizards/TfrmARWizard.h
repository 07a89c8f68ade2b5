#pragma once

#include "wizards/WizardShell.h"

class CheckedDateEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TframeActions;
struct TIPStruct;

// Creates one accident report in the terms of the statutory form: the author and the incident,
// what happened, the injured persons (each with a first aid record when asked) and the
// accident's actions. Nothing is written before the last Next; then the accident, each injured
// person, each first aid record and each action are saved one by one.
class TfrmARWizard : public WizardShell
{
    Q_OBJECT
public:
    TfrmARWizard(TdmDM &dm, QWidget *host);
    ~TfrmARWizard() override;

    void Init();
    void LoadRec();

    // tsDetails
    QComboBox *cbAuthor, *cbAtYourAddress, *cbDepartment, *cbWhere;
    QLineEdit *edJobTitle, *edTelNbr, *edLocalAuthority;
    QDateEdit *dtIncidentDate;
    QTimeEdit *tmIncidentTime;
    QWidget *pnlAddress;
    QLabel *lblAddress;
    QPlainTextEdit *mmAddress;
    // tsMore
    QComboBox *cbWhatHappened, *cbRIDDOR, *cbHowReported;
    QLineEdit *edDangerousOccurrence;
    QPlainTextEdit *mmDescribe;
    CheckedDateEdit *dtReportDate;
    // tsPersons
    QTreeWidget *lvPersons;
    QPushButton *btnNewPerson;
    QStackedWidget *pnlPerson;
    QTabWidget *pcPerson;
    QPlainTextEdit *mmHomeAddress, *mmWasThePersonDetails, *mmTreatment, *mmHospital, *mmFAInformation;
    QLineEdit *edHomeTel, *edAge, *edEmpNbr, *edPersonJobTitle, *edPersonDepartment, *edInjury, *edPartOfBody;
    QComboBox *cbGender, *cbWasThePerson, *cbWasTheInjury, *cbCareProvider, *cbAmbulance;
    QLabel *lblWasThePersonDetails, *lblHospital;
    QCheckBox *chkUnconscious, *chkResuscitation, *chkHospital24, *chkCreateFA;
    QDateEdit *dtFADate;
    QTimeEdit *tmFATime;
    // tshActions, tsInfo, tsResult
    TframeActions *frameActions;
    QPlainTextEdit *mmInfo;
    QLabel *lblResult;

    // The person pages, in order.
    enum PersonPage { AboutPerson, AboutInjury, AboutIncident, AboutTreatment, AdditionalInformation };

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildDetails();
    void buildMore();
    void buildPersons();
    void buildRest();
    static QPlainTextEdit *memo(const char *name, int lines, QWidget *parent);
    // A labelled row of a form; the label is returned.
    static QLabel *formRow(QFormLayout *form, const QString &label, QWidget *control);
    // One label column for every form under root.
    static void alignLabels(QWidget *root);
    // The regulator's guidance notes, opened in the user's browser.
    static QWidget *guidanceLink(QWidget *parent);
    // A drop-down whose changes are logged.
    QComboBox *dropDown(const char *name, const QStringList &items, int selected, QWidget *parent);

    bool checkDetails();
    bool checkMore();
    // Every ticked person, in list order; the first incomplete one is shown.
    bool checkPersons();
    void showAddress();
    void authorChosen();

    void LoadPersons();
    void addPersonRow(const QString &name, const TIPStruct &details);
    void NewPerson();
    void SelectItem();
    void LoadPersonDetails(const TIPStruct &p);
    void SavePersonDetails();
    void showPersonControls();
    bool ValidPerson(QTreeWidgetItem *row);
    static TIPStruct &personOf(QTreeWidgetItem *row);
    bool selectedIsTicked() const;

    void SaveAccidentReport();

    EventLog m_dropDownEvents;
    QStringList m_appointments; // parallel to cbAuthor
    bool m_loading = false;
    bool m_shownOnce = false;
};
