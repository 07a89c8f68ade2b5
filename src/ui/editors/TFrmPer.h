#pragma once

#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DatasetGrid;
class DatasetStateLabel;
class DBComboBox;
class QAction;

// The person editor over pFIBDataSetPerson, with the person's skills (pFIBDataSetPersonSkill),
// next of kin and actions.
class TFrmPer : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmPer(TDMod &dm, QWidget *parent = nullptr);

    ActionListPart *actions() const { return m_actions; }
    DatasetGrid *skillsGrid() const { return m_skillsGrid; }
    DBComboBox *skillBox() const { return m_skillBox; }
    DBComboBox *titleBox() const { return m_titleBox; }
    QAction *skillInsert() const { return m_skillInsert; }
    QAction *skillDelete() const { return m_skillDelete; }
    QAction *skillSave() const { return m_skillSave; }
    QAction *skillCancel() const { return m_skillCancel; }

protected:
    QString reportName() const override { return QStringLiteral("ppReportPer"); }

private:
    QWidget *detailsPage();
    QWidget *skillsPage();
    QWidget *nextOfKinPage();
    void skillStateChanged();
    // The skills tab offers the skill list in three places: its toolbar, beside the list and beside the box.
    QToolButton *maintainSkillsButton(const QString &objectName);

    ActionListPart *m_actions = nullptr;
    DatasetGrid *m_skillsGrid = nullptr;
    DBComboBox *m_skillBox = nullptr;
    DBComboBox *m_titleBox = nullptr;
    DatasetStateLabel *m_skillState = nullptr;
    bool m_skillInserting = false;
    QAction *m_skillInsert = nullptr, *m_skillDelete = nullptr, *m_skillSave = nullptr, *m_skillCancel = nullptr;
};
