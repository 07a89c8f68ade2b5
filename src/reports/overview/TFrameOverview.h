#pragma once

#include "data/OverviewFigures.h"
#include "reports/OverviewCharts.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TDMod;

// One of the overview's pictures on the screen, painted by the same function that prints it.
class OverviewChart : public QWidget
{
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter &, const QRectF &)>;
    using Tip = std::function<QString(const QPointF &)>;

    explicit OverviewChart(QWidget *parent = nullptr);
    void setPaint(Paint paint) { m_paint = std::move(paint); }
    void setTip(Tip tip) { m_tip = std::move(tip); }
    // Where the picture is painted, inside a small margin.
    QRectF chartRect() const;
    QString tipAt(const QPointF &pos) const { return m_tip ? m_tip(pos) : QString(); }

signals:
    void clicked(const QPointF &pos);
    void keyPressed(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    Paint m_paint;
    Tip m_tip;
};

// The overview workspace: a period and a department, the headline figures, and the pictures of
// accidents by month, the risk profile, open actions and what falls due. A click on a risk cell
// (or the arrow keys on the profile) lists its hazards; a double click on one (or Enter) opens
// its assessment.
class TFrameOverview : public QWidget
{
    Q_OBJECT
public:
    explicit TFrameOverview(TDMod &dm, QWidget *parent = nullptr);

    // Reads the figures afresh for the choice shown; a database error is reported and the last
    // figures stay.
    void refresh();
    OverviewFigures::Query query() const;
    const OverviewFigures &figures() const { return m_figures; }

    // Lists the hazards of a risk cell under the profile.
    void showCell(const reports::OverviewCharts::RiskCell &cell);
    // The cell whose hazards are listed, if any.
    std::optional<reports::OverviewCharts::RiskCell> currentCell() const { return m_cell; }
    // Opens the assessment of a listed hazard in its editor, with that hazard shown.
    void openHazard(QTreeWidgetItem *item);

    QComboBox *PeriodBox, *YearBox, *DepartmentBox, *DimensionBox;
    std::array<QLabel *, 4> HeadlineValues{}, HeadlineCaptions{};
    OverviewChart *ChartAccidents, *ChartRisk, *ChartActions, *ChartDue;
    QTreeWidget *HazardList;
    QLabel *HazardCaption;

signals:
    void queryChanged(const OverviewFigures::Query &query);

private:
    void restoreChoice();
    void saveChoice() const;
    void fillYears();
    void fillDepartments();
    void showFigures();
    // Arrow keys move between the risk cells, Enter goes to their hazards.
    void riskKey(QKeyEvent *event);
    void paintSelectedCell(QPainter &p, const QRectF &r) const;

    TDMod &m_dm;
    OverviewFigures m_figures;
    std::optional<reports::OverviewCharts::RiskCell> m_cell;
    bool m_filling = false;
    QString m_savedDepartment;
};
