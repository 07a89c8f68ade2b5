#pragma once

#include "crv_reports_core_export.h"

#include <QByteArray>
#include <QString>

namespace reports {

// Entries of a written PDF's document information that QPdfWriter cannot set itself.
class CRV_REPORTS_CORE_EXPORT PdfInfo
{
public:
    // Adds /Subject to the information dictionary of a PDF with a classic cross-reference
    // table (as QPdfWriter writes it) and shifts the table's offsets. False if the document
    // does not have that shape; it is then left as it was.
    static bool setSubject(QByteArray &pdf, const QString &subject);
};

} // namespace reports
