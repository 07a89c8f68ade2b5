#pragma once

#include "wizards/WizardShell.h"

class CheckList;
class CheckedDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RatingPage;
class TframeActions;
class TframeActionsHazard;
struct TRAHazardStruct;

// Creates one complete risk assessment in a single pass: details, the hazards with their
// ratings in four areas, people at risk, protective equipment and actions, the permits, the
// assessment's own actions, the procedure and the notes. Nothing but new lookup values is
// written before Finish; then the assessment and each of its parts are saved one by one.
class TfrmRAWizard : public WizardShell
{
    Q_OBJECT
public:
    TfrmRAWizard(TdmDM &dm, QWidget *host);
    ~TfrmRAWizard() override;

    void Init();
    void LoadRec();

    // tsDetails
    QComboBox *cbRAType, *cbDepartment, *cbLocation, *cbActivityFrequency, *cbStatus, *cbAuthor;
    QLineEdit *edRAName;
    QPlainTextEdit *mmScope, *mmReferences;
    CheckedDateEdit *dtStatusDate, *dtLastReviewDate, *dtNextReviewDate;
    // tsHazards
    QTreeWidget *lvHazards;
    QPushButton *btnNewHazard;
    QStackedWidget *pnlHazardDetails;
    QTabWidget *pcHazard;
    RatingPage *ratingPages[4];
    CheckList *clPAR, *clPPE;
    TframeActionsHazard *frameHazardActions;
    // tsPermits, tshActions, tsProcedure, tsNotes, tsResult
    CheckList *clPermits;
    TframeActions *frameActions;
    QPlainTextEdit *mmProcedure, *mmNotes;
    QLabel *lblResult;

private:
    void buildDetails();
    void buildHazards();
    void buildRest();

    bool checkDetails();
    void LoadHazards();
    void LoadPPEs();
    void LoadPARs();
    void LoadPermits();
    void SelectItem();
    void LoadHazardDetails(const TRAHazardStruct &h);
    void SaveHazardDetails();
    TRAHazardStruct *selectedHazard() const;
    void addHazardRow(const QString &hazard);
    static TRAHazardStruct &hazardOf(QTreeWidgetItem *row);
    bool selectedIsTicked() const;
    void addNewValue(int kind);
    void SaveRiskAssessment();

    bool m_loading = false;
};
