#pragma once

#include "wizards/WizardShell.h"

#include <QVector>

class CheckedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TframeActions;

// One entry of the equipment drop-down.
struct TEquipmentId
{
    QString equipmentId, serialNumber, description, departmentName, locationName, subLocation;
};

// One row of the question list: answer -1 none, 0 "No", 1 "Yes".
struct TQuestion
{
    QString refId, question;
    int answer = -1;
    QString comments;
};

// Records one display screen equipment assessment: user and equipment, the assessment's
// details, an answer and comment to every standard question, the risk status, actions and
// notes. Nothing is written before the last Next; then the assessment, each answer and each
// action are saved one by one.
class TfrmASWizard : public WizardShell
{
    Q_OBJECT
public:
    TfrmASWizard(TdmDM &dm, QWidget *host);
    ~TfrmASWizard() override;

    void Init();
    void LoadRec();

    // tsMain
    QComboBox *cbDSEUserName, *cbEquipmentId;
    QLineEdit *edSerialNo, *edDescription, *edDepartment, *edLocation, *edSubLocation;
    // tsDetails
    CheckedDateEdit *dtAssessmentDate, *dtTrainingDate, *dtNextAssessmentDate;
    QComboBox *cbAssessorName, *cbOnlineAssessment, *cbAttendedTraining, *cbSentInfo;
    // tsQuestions
    QTreeWidget *lvQuestions;
    QWidget *pnlQuestion;
    QPlainTextEdit *mmQuestion, *mmComments;
    QComboBox *cbAnswer;
    // tsRisk
    QComboBox *cbRiskStatus, *cbOutstandingProblems;
    QLabel *lblProblemDetails;
    QPlainTextEdit *mmProblemDetails;
    QLineEdit *edDocuments;
    // tshActions, tsNotes, tsResult
    TframeActions *frameActions;
    QPlainTextEdit *mmNotes;
    QLabel *lblResult;

private:
    void buildMain();
    void buildDetails();
    void buildQuestions();
    void buildRest();

    void LoadPersons();
    void LoadEquipments();
    void LoadQuestions();
    void LoadEquipment();
    void CalcNextAssessmentDate();
    void SelectItem();
    void LoadQuestion(const TQuestion &q);
    void answerChosen();
    void commentsChanged();
    void problemsChanged();
    TQuestion *selectedQuestion() const;
    static TQuestion &questionOf(QTreeWidgetItem *row);
    bool refuse(QWidget *control, const QString &message);
    bool checkMain();
    // The first question without an answer is selected.
    bool checkQuestions();
    void SaveDSEAssessment();

    QVector<TEquipmentId> m_equipment;
    bool m_loading = false;
};
