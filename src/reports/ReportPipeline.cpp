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

} // namespace reports
