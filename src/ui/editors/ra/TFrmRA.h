#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DBComboBox;
class DBMemo;
class PickListPart;
class RAHazardsPage;

// The risk assessment editor over pFIBDataSetRA and the datasets hanging from it: hazards,
// permits, and each hazard's protective equipment and people at risk, saved in that order.
class TFrmRA : public TFrmEditorBase
{
    Q_OBJECT
public:
    // Positions of the top tabs.
    enum Tab { DetailsTab, HazardsTab, PermitsTab, ProcedureTab, ActionsTab, NotesTab, PropertiesTab };

    explicit TFrmRA(TDMod &dm, QWidget *parent = nullptr);

    // "hazard": the hazards in front with that hazard current (an action raised against a hazard).
    void applyOptions(const QVariantMap &options);

    const Form &details() const { return m_details; }
    DBComboBox *locationBox() const;
    RAHazardsPage *hazards() const { return m_hazards; }
    PickListPart *permits() const { return m_permits; }
    DBMemo *procedure() const { return m_procedure; }
    ActionListPart *actions() const { return m_actions; }

    // What actions raised from the assessment and its hazards carry: "RA: " or "RAHaz: " and the
    // number (and hazard), then the location when there is one.
    QString actionDescription(const QString &prefix, const QString &hazard = {}) const;

    using TFrmEditorBase::createButton;
    using TFrmEditorBase::maintainButton;

protected:
    QString reportName() const override { return rpt::RA; }
    void mainStateChanged() override;

private:
    QWidget *buildDetails();
    void topTabChanged(int index);

    Form m_details;
    RAHazardsPage *m_hazards = nullptr;
    PickListPart *m_permits = nullptr;
    DBMemo *m_procedure = nullptr;
    ActionListPart *m_actions = nullptr;
    int m_lastTab = DetailsTab;
    bool m_switchingBack = false;
};
