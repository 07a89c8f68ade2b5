#pragma once

#include "crv_reports_core_export.h"

#include "data/CompetenceMatrix.h"

#include <QColor>
#include <QString>

class QPainter;
class QRectF;

// How a cell of the competence matrix looks, the same on screen and on paper: a colour, and a
// mark with the days left that reads without the colour.
namespace reports::CompetenceLook {

CRV_REPORTS_CORE_EXPORT QColor colour(CompetenceRule::State s);
// "✓", "! 12" (expiring, days left), "✗", "?", or empty.
CRV_REPORTS_CORE_EXPORT QString text(const CompetenceMatrix::Cell &c, const QDate &day);
// Both dates, the state, and whether the skill is required.
CRV_REPORTS_CORE_EXPORT QString tip(const CompetenceMatrix::Cell &c);
// The marks explained, for the foot of the matrix.
CRV_REPORTS_CORE_EXPORT QString legend();
// "12 people: 9 fully qualified, 1 expiring, 1 expired, 2 missing".
CRV_REPORTS_CORE_EXPORT QString countsText(const CompetenceMatrix::Counts &n);

} // namespace reports::CompetenceLook
