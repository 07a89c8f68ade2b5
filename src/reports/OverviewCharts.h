#pragma once

#include "crv_reports_core_export.h"

#include "data/OverviewFigures.h"

#include <QColor>
#include <QRectF>

#include <array>
#include <optional>

class QPainter;

// The overview's pictures, drawn on any painter: the workspace on the screen and the report on
// paper or PDF paint the same functions. Sizes follow the device's resolution, so a chart reads
// the same at 96 dots per inch as at 1200.
namespace reports::OverviewCharts {

// The colour of a risk level, "Trivial" (0) to "Intolerable" (4).
CRV_REPORTS_CORE_EXPORT QColor levelColour(int level);

CRV_REPORTS_CORE_EXPORT void paintAccidents(QPainter &p, const QRectF &r, const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT void paintRiskProfile(QPainter &p, const QRectF &r, const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT void paintActions(QPainter &p, const QRectF &r, const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT void paintDue(QPainter &p, const QRectF &r, const OverviewFigures &f);

// A cell of the risk profile: likelihood and severity of the current grid, or likelihood -1 and
// the residual level in severity.
struct RiskCell
{
    int likelihood = 0;
    int severity = 0;
};

// Where the risk profile, painted into r on a device of this resolution, puts its cells.
struct CRV_REPORTS_CORE_EXPORT RiskLayout
{
    std::array<std::array<QRectF, OverviewFigures::kRatings>, OverviewFigures::kRatings>
        current; // [likelihood][severity]
    std::array<QRectF, OverviewFigures::kLevels> residual;

    static RiskLayout of(const QRectF &r, double dotsPerInch);
    std::optional<RiskCell> cellAt(const QPointF &pos) const;
};

// What a cell holds, for tooltips and the list under the grid: "High likelihood, Severe
// severity: Intolerable, 2 hazards".
CRV_REPORTS_CORE_EXPORT QString cellText(const OverviewFigures &f, const RiskCell &cell);

// How each chart was counted, for tooltips and the printed notes.
CRV_REPORTS_CORE_EXPORT QString accidentsHow(const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT QString riskHow(const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT QString actionsHow(const OverviewFigures &f);
CRV_REPORTS_CORE_EXPORT QString dueHow(const OverviewFigures &f);

} // namespace reports::OverviewCharts
