#pragma once

#include "crv_reports_core_export.h"

#include <QString>
#include <QVariant>

namespace reports {

// The report engine's own preferences (preview window, zoom, outline, last folders), kept in
// an ini file in the user's configuration folder.
class CRV_REPORTS_CORE_EXPORT ReportPreferences
{
public:
    static QString filePath();
    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    static void setValue(const QString &key, const QVariant &value);
};

} // namespace reports
