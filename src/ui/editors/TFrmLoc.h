/*
 * Declares the location editor, which exposes its actions part, risk-assessment grid and details
 * form and names rpt::Loc as its Print/Preview report.
 */
#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DatasetGrid;

// The location editor over pFIBDataSetLocation, with its risk assessments and actions.
class TFrmLoc : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmLoc(TDMod &dm, QWidget *parent = nullptr);

    ActionListPart *actions() const { return m_actions; }
    DatasetGrid *riskAssessmentsGrid() const { return m_riskAssessments; }
    const Form &form() const { return m_form; }

protected:
    QString reportName() const override { return rpt::Loc; }

private:
    // Filled by FormTable::page in the constructor; its controls are found by column name.
    Form m_form;
    ActionListPart *m_actions = nullptr;
    DatasetGrid *m_riskAssessments = nullptr;
};
