#pragma once

#include "crv_reports_core_export.h"

#include <QString>
#include <QVariant>

namespace reports {

// Display formats of the layouts (the program's one formatter, DisplayFormat, with the report defaults): date and time patterns written as "dd mmm yyyy", "dd mmmm yyyy",
// "hh:nn", "h:nn", "dd mmm yyyy hh:mm:ss" (m after h means minutes), and number patterns such as
// "0", "0.00", "#,##0.00". Month names are English whatever the system locale.
class CRV_REPORTS_CORE_EXPORT ReportFormat
{
public:
    static QString format(const QVariant &value, const QString &pattern);
    // Without a pattern: dates dd/mm/yyyy, times hh:mm, timestamps dd/mm/yyyy hh:mm.
    static QString defaultText(const QVariant &value);
    // The date/time pattern in Qt's notation.
    static QString toQtPattern(const QString &pattern);
};

} // namespace reports
