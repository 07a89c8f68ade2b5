#pragma once

#include "crv_data_export.h"

#include <QString>
#include <QVariant>

// Display formats as the field declarations and report layouts write them:
// dates and times "dd mmm yyyy", "dd/mm/yyyy", "dd mmmm yyyy", "hh:mm", "hh:nn", "h:nn",
// "dd.mm.yyyy hh:mm AMPM"; numbers "#,##0.00".
namespace DisplayFormat {

// Translates a date/time pattern into Qt's notation (m after h means minutes; n is minutes).
CRV_DATA_EXPORT QString toQtPattern(const QString &pattern);
CRV_DATA_EXPORT QString formatDateTime(const QVariant &value, const QString &pattern);
CRV_DATA_EXPORT QString formatNumber(double value, const QString &pattern);
// Formats by the value's type: dates/times with pattern (or the given default), numbers likewise.
CRV_DATA_EXPORT QString format(const QVariant &value, const QString &pattern);

} // namespace DisplayFormat
