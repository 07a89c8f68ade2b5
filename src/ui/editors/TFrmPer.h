#pragma once

#include "data/ReportId.h"
#include "ui/editors/DetailToolBar.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DatasetGrid;
class DBComboBox;
class QAction;

// The person editor over pFIBDataSetPerson, with the person's skills (pFIBDataSetPersonSkill),
// next of kin and actions.
class TFrmPer : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmPer(TDMod &dm, QWidget *parent = nullptr);
    // "tab": "skills" opens on the skills tab (from the competence matrix).
    void applyOptions(const QVariantMap &options);

    ActionListPart *actions() const { return m_actions; }
    DatasetGrid *skillsGrid() const { return m_skillsGrid; }
    DBComboBox *skillBox() const { return m_skillBox; }
    DBComboBox *titleBox() const { return m_titleBox; }
    DetailToolBar *skillBar() const { return m_skillBar; }
    QAction *skillInsert() const { return m_skillBar->insertAction(); }
    QAction *skillDelete() const { return m_skillBar->deleteAction(); }
    QAction *skillSave() const { return m_skillBar->saveAction(); }
    QAction *skillCancel() const { return m_skillBar->cancelAction(); }
    QAction *subjectAccessAction() const { return m_subjectAccess; }

protected:
    QString reportName() const override { return rpt::Per; }

private:
    QWidget *detailsPage();
    QWidget *skillsPage();
    QWidget *nextOfKinPage();
    void skillStateChanged();
    void subjectAccessPack();
    // The skills tab offers the skill list in three places: its toolbar, beside the list and beside the box.
    QToolButton *maintainSkillsButton(const QString &objectName);

    ActionListPart *m_actions = nullptr;
    DatasetGrid *m_skillsGrid = nullptr;
    DBComboBox *m_skillBox = nullptr;
    DBComboBox *m_titleBox = nullptr;
    DetailToolBar *m_skillBar = nullptr;
    bool m_skillInserting = false;
    QWidget *m_skillsPage = nullptr;
    QAction *m_subjectAccess = nullptr;
};
