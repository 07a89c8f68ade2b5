/*
 * Writes a /Subject entry into an already written PDF by editing its bytes in place. setSubject
 * finds the last trailer and the last cross-reference table before it, follows the trailer's /Info
 * reference to that object, and inserts the entry right after the object's opening <<. The
 * insertion moves every later byte, so each in-use table entry whose offset lies past the
 * insertion point, and the startxref number, are raised by the inserted length. The work is done
 * on a copy, which replaces the caller's buffer only after every step has succeeded.
 */
#include "reports/PdfInfo.h"

#include <QRegularExpression>

namespace reports {

namespace {

QByteArray pdfTextString(const QString &text)
{
    // UTF-16BE with byte order mark, as a hex string: no escaping questions.
    QByteArray out = "<FEFF";
    // Each UTF-16 code unit becomes four upper-case hex digits, so "Hé" is written as
    // <FEFF004800E9>.
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

} // namespace

bool PdfInfo::setSubject(QByteArray &document, const QString &subject)
{
    // Every early false return leaves the caller's document untouched because only this copy is
    // edited.
    QByteArray pdf = document;
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    const qsizetype xref = pdf.lastIndexOf("\nxref");
    if (trailer < 0 || xref < 0 || xref > trailer) return false;
    static const QRegularExpression infoRef(QStringLiteral("/Info (\\d+) 0 R"));
    const auto m = infoRef.match(QString::fromLatin1(pdf.mid(trailer)));
    if (!m.hasMatch()) return false;
    // The leading newline stops object 12 from matching inside "112 0 obj".
    const QByteArray objHead = '\n' + m.captured(1).toLatin1() + " 0 obj";
    const qsizetype obj = pdf.indexOf(objHead);
    if (obj < 0 || obj > xref) return false;
    const qsizetype dict = pdf.indexOf("<<", obj);
    if (dict < 0 || dict > xref) return false;
    const qsizetype at = dict + 2;
    const QByteArray insert = "\n/Subject " + pdfTextString(subject);
    const qsizetype shift = insert.size();

    // Shift every object offset behind the insertion; entries are fixed width.
    qsizetype pos = xref + 5;
    while (pos < trailer) {
        const qsizetype eol = pdf.indexOf('\n', pos + 1);
        if (eol < 0) return false;
        const QByteArray line = pdf.mid(pos + 1, eol - pos - 1);
        // An entry is ten offset digits, a space at index 10, five generation digits and the type
        // at index 17; subsection headers such as "0 12" fail this test and are skipped.
        if (line.size() >= 18 && (line.at(17) == 'n' || line.at(17) == 'f') && line.at(10) == ' ') {
            bool ok = false;
            const qlonglong offset = line.left(10).toLongLong(&ok);
            if (ok && line.at(17) == 'n' && offset > at) {
                // For example, a shift of 24 turns 0000001500 into 0000001524, keeping the
                // ten-digit width so the positions still to be scanned do not move.
                const QByteArray moved = QByteArray::number(offset + shift).rightJustified(10, '0');
                pdf.replace(pos + 1, 10, moved);
            }
        }
        pos = eol;
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < trailer) return false;
    const qsizetype numStart = pdf.indexOf('\n', start) + 1;
    const qsizetype numEnd = pdf.indexOf('\n', numStart);
    bool ok = false;
    const qlonglong xrefOffset = pdf.mid(numStart, numEnd - numStart).trimmed().toLongLong(&ok);
    if (!ok) return false;
    pdf.replace(numStart, numEnd - numStart, QByteArray::number(xrefOffset + (xrefOffset > at ? shift : 0)));
    // The insertion comes last so that every position found above still indexes the unshifted
    // bytes.
    pdf.insert(at, insert);
    document = std::move(pdf);
    return true;
}

} // namespace reports
