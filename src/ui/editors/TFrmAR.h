#pragma once

#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class ARIncidentPage;
class ARInjuredPage;
class PersonDetails;
class QMenu;
class RiddorNotice;

// The accident report editor over pFIBDataSetAR and its injured persons (pFIBDataSetAccPer),
// in the terms of the statutory form F2508.
class TFrmAR : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmAR(TDMod &dm, QWidget *parent = nullptr);

    ARIncidentPage *incidentPage() const { return m_incident; }
    ARInjuredPage *injuredPage() const { return m_injured; }
    ActionListPart *actions() const { return m_actions; }
    RiddorNotice *riddorNotice() const { return m_riddor; }
    QMenu *printMenu() const { return m_printMenu; }
    QMenu *previewMenu() const { return m_previewMenu; }

    // Print and Preview run "Accident Report"; the sub-items name either report.
    void print() override;
    void preview() override;
    void runAccidentReport(const QString &report, const QString &device);

    static const QString kAccidentReport; // ppReportAcc
    static const QString kF2508Report;    // ppReportF2508

protected:
    QString reportName() const override { return kAccidentReport; }
    void mainStateChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    void applyRecordRules();
    void tabShown(int index);
    void markReportable();

    PersonDetails *m_people = nullptr;
    ARIncidentPage *m_incident = nullptr;
    ARInjuredPage *m_injured = nullptr;
    ActionListPart *m_actions = nullptr;
    RiddorNotice *m_riddor = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_previewMenu = nullptr;
    int m_incidentTab = -1;
    int m_injuredTab = -1;
    bool m_shown = false;
};
