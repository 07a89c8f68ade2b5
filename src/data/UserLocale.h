#pragma once

#include "crv_data_export.h"

#include <QLocale>

// The conventions dates and figures are shown in: the user's own locale, except that a C or
// POSIX locale (a fresh account, a service) gets the United Kingdom's, this being a UK product,
// rather than the C locale's mix of English names and no thousands separator.
namespace UserLocale {

CRV_DATA_EXPORT QLocale of(const QLocale &system);
CRV_DATA_EXPORT QLocale current();
// "the user's short date format".
CRV_DATA_EXPORT QString shortDateFormat();
CRV_DATA_EXPORT QString shortDate(const QDate &date);

} // namespace UserLocale
