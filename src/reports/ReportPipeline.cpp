/*
 * Default behaviour shared by all pipelines: text without a format, no detail pipelines, and a
 * probe for rows.
 */
#include "reports/ReportPipeline.h"

#include "reports/ReportFormat.h"

namespace reports {

QString ReportPipeline::displayText(const QString &field) const
{
    return ReportFormat::defaultText(value(field));
}

ReportPipeline *ReportPipeline::detail(const QString &)
{
    return nullptr;
}

// The probe is bracketed by beginRun and endRun, so the dataset's current row is restored; the new
// range stays set.
bool ReportPipeline::hasRows(Range r)
{
    setRange(r);
    beginRun();
    first();
    const bool rows = !eof();
    endRun();
    return rows;
}

} // namespace reports
