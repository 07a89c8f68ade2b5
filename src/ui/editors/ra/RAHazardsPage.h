#pragma once

#include "ui/editors/DetailToolBar.h"

#include <QWidget>

class ActionListPart;
class DatasetGrid;
class DBComboBox;
class PickListPart;
class QAction;
class QTabWidget;
class RiskDimensionPage;
class TFrmRA;

// "Hazards and Control Measures": the assessment's hazards with their own small toolbar at the
// left; at the right the hazard box and the hazard's dimension tabs: "Harm to People" (with
// the people at risk and the protective equipment), "Asset Damage", "Environmental Effect",
// "Reputation" and the hazard's actions.
class RAHazardsPage : public QWidget
{
    Q_OBJECT
public:
    explicit RAHazardsPage(TFrmRA &editor, QWidget *parent = nullptr);

    DatasetGrid *grid() const { return m_grid; }
    DetailToolBar *commands() const { return m_bar; }
    QAction *insertAction() const { return m_bar->insertAction(); }
    QAction *deleteAction() const { return m_bar->deleteAction(); }
    QAction *saveAction() const { return m_bar->saveAction(); }
    QAction *cancelAction() const { return m_bar->cancelAction(); }
    DBComboBox *hazardBox() const { return m_hazardBox; }
    QTabWidget *dimensionTabs() const { return m_dimensions; }
    QTabWidget *harmTabs() const { return m_harmTabs; }
    RiskDimensionPage *dimension(int position) const;
    PickListPart *peopleAtRisk() const { return m_par; }
    PickListPart *protectiveEquipment() const { return m_ppe; }
    ActionListPart *actions() const { return m_actions; }

    // The dimension the rating rule works on: the one in front, harm to people only with its
    // "Risk" sub-tab in front; none while the hazard's actions are in front.
    RiskDimensionPage *frontDimension() const;
    void applyRatingRule();
    void refreshActions();
    // Create Action on the hazard's Actions tab when there is no hazard to raise it against.
    static const QString &noHazardText();

private:
    QWidget *buildList();
    QWidget *buildDetails();
    void hazardMoved();
    void hazardChanged(int row);

    TFrmRA &m_editor;
    DatasetGrid *m_grid = nullptr;
    DetailToolBar *m_bar = nullptr;
    DBComboBox *m_hazardBox = nullptr;
    QTabWidget *m_dimensions = nullptr;
    QTabWidget *m_harmTabs = nullptr;
    QList<RiskDimensionPage *> m_pages;
    PickListPart *m_par = nullptr;
    PickListPart *m_ppe = nullptr;
    ActionListPart *m_actions = nullptr;
    bool m_rating = false;
};
