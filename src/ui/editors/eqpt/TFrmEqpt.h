#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DBComboBox;
class DatasetGrid;

// The equipment editor over pFIBDataSetEqpt: the item's location and details, its DSE
// assessments (display screen equipment only), its tests and its actions. The next test date
// and the "Failed Test" status come from the item's tests, worked out by the database.
class TFrmEqpt : public TFrmEditorBase
{
    Q_OBJECT
public:
    enum Tab
    {
        DetailsTab,
        DSETab,
        TestsTab,
        ActionsTab,
        NotesTab,
        PropertiesTab
    };

    explicit TFrmEqpt(TDMod &dm, QWidget *parent = nullptr);

    // The "Location:" and "Equipment:" groups of the first tab.
    const Form &location() const { return m_location; }
    const Form &details() const { return m_details; }
    DBComboBox *locationBox() const;
    DatasetGrid *assessmentsGrid() const { return m_assessments; }
    DatasetGrid *testsGrid() const { return m_tests; }
    ActionListPart *actions() const { return m_actions; }
    // The "DSE Assessments" tab is shown exactly while the item is display screen equipment.
    bool dseTabShown() const;

protected:
    QString reportName() const override { return rpt::Eqpt; }

private:
    QWidget *buildDetails();
    void followDseIndicator();

    Form m_location;
    Form m_details;
    DatasetGrid *m_assessments = nullptr;
    DatasetGrid *m_tests = nullptr;
    ActionListPart *m_actions = nullptr;
};
