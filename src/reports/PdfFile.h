#pragma once

#include "crv_reports_core_export.h"

#include <QByteArray>
#include <QString>

namespace reports {

// Puts a finished PDF where the user asked for it.
class CRV_REPORTS_CORE_EXPORT PdfFile
{
public:
    // A file (or a link to one) is replaced only once the whole document is on disk: it is
    // written to a temporary file beside it and renamed over it, so a failure leaves neither a
    // half-written PDF nor a spoilt older file. A device or pipe (/dev/stdout) cannot be renamed
    // over and is written directly. Every write is checked; on failure error says why.
    static bool write(const QString &path, const QByteArray &pdf, QString *error = nullptr);
};

} // namespace reports
