#pragma once

#include <QString>

namespace reports {

// Entries of a written PDF's document information that QPdfWriter cannot set itself.
class PdfInfo
{
public:
    // Adds /Subject to the information dictionary of a PDF with a classic cross-reference
    // table (as QPdfWriter writes it) and shifts the table's offsets. False if the file does
    // not have that shape; the file is then left as it was.
    static bool setSubject(const QString &path, const QString &subject);
};

} // namespace reports
