#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class EquipmentItemBox;
class QGridLayout;

// The equipment test editor over pFIBDataSetEqptTest. A saved or deleted test changes the tested
// item's next test date and status in the database; the record rules read the item again.
class TFrmEqptTest : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmEqptTest(TDMod &dm, QWidget *parent = nullptr);
    ~TFrmEqptTest() override;

    const Form &test() const { return m_test; }
    EquipmentItemBox *item() const { return m_item.get(); }
    ActionListPart *actions() const { return m_actions; }
    // "Fail Details:" shows from the first time the window shows a failed test until it closes.
    bool failDetailsShown() const { return m_failShown; }

protected:
    QString reportName() const override { return rpt::ET; }

private:
    void followResult();

    Form m_test;
    std::unique_ptr<EquipmentItemBox> m_item;
    ActionListPart *m_actions = nullptr;
    bool m_failShown = false;
    QGridLayout *m_grid = nullptr;
    int m_failRow = 0, m_spaceRow = 0;
};
