#pragma once

#include "crv_reports_core_export.h"

#include "reports/ReportDef.h"

#include <QStringList>

namespace reports {

// The layouts of the list reports and of ppReportOrg, by report name. Each names its main
// pipeline (ReportDef::mainPipeline) and the detail pipelines its sub-lists ask for; the
// caller binds those names to data when it runs the report.
class CRV_REPORTS_CORE_EXPORT ListReports
{
public:
    static QStringList names();
    static bool contains(const QString &name);
    // An empty definition (no name) for an unknown name.
    static ReportDef definition(const QString &name);
    // The detail pipelines the report's sub-lists read, in order of appearance.
    static QStringList detailPipelines(const ReportDef &def);
};

} // namespace reports
