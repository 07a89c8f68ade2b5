#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

#include <memory>

class ActionListPart;
class DSEQuestionList;
class EquipmentItemBox;
class QToolButton;

// The DSE assessment editor over pFIBDataSetDSEAss and its answers pFIBDataSetDSEAssQ, saved in
// that order. A new assessment is stored before another tab shows, so that the database gives
// it its question rows before they are answered.
class TFrmDSEAss : public TFrmEditorBase
{
    Q_OBJECT
public:
    enum Tab
    {
        DetailsTab,
        QuestionsTab,
        NotesTab,
        PropertiesTab
    };

    explicit TFrmDSEAss(TDMod &dm, QWidget *parent = nullptr);
    ~TFrmDSEAss() override;

    const Form &details() const { return m_details; }
    EquipmentItemBox *item() const { return m_item.get(); }
    DSEQuestionList *questions() const { return m_questions; }
    // The toolbar's Create Action with its menu, and the menu's two commands.
    QToolButton *createActionButton() const { return m_createAction; }
    ActionListPart *equipmentAction() const { return m_againstEquipment; }
    ActionListPart *personAction() const { return m_againstPerson; }

protected:
    QString reportName() const override { return rpt::DSEAss; }

private:
    QWidget *buildDetails();
    void buildCreateAction();
    void tabChanging(int index);
    void followChecks();

    Form m_details;
    std::unique_ptr<EquipmentItemBox> m_item;
    DSEQuestionList *m_questions = nullptr;
    QToolButton *m_createAction = nullptr;
    ActionListPart *m_againstEquipment = nullptr;
    ActionListPart *m_againstPerson = nullptr;
    int m_lastTab = DetailsTab;
    bool m_switchingBack = false;
};
