/*
 * Turns a subject and body into a complete text message ready for SMTP. compose writes the fixed
 * headers with CRLF ends, encodes the subject through headerText and the body through
 * quotedPrintable, then adds a final CRLF. The Message-ID joins a fresh UUID to the sender's
 * domain, so each call gives a new ID even for the same text.
 */
#include "mail/MailMessage.h"

#include <QUuid>

namespace MailMessage {

namespace {

// An encoded word when the text is not plain ASCII (RFC 2047), so any subject fits a header.
QByteArray headerText(const QString &text)
{
    QString clean = text;
    // Line breaks become blanks before any encoding, so a subject can never start a new header
    // line.
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray utf8 = clean.toUtf8();
    bool ascii = true;
    // Any byte outside 0x20..0x7E forces the encoded form, including a tab and every byte of a
    // multi-byte UTF-8 character. So "Café" goes out as one base64 encoded word.
    for (char c : utf8)
        ascii = ascii && uchar(c) >= 0x20 && uchar(c) < 0x7f;
    if (ascii) return utf8;
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

} // namespace

QByteArray quotedPrintable(const QString &text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only CRLF pairs are normalised; a lone CR stays in the line and is escaped as =0D below.
    const QList<QByteArray> lines = normal.toUtf8().split('\n');
    QByteArray out;
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        QByteArray encoded;
        int width = 0;
        for (int k = 0; k < line.size(); ++k) {
            const uchar c = uchar(line.at(k));
            const bool last = k + 1 == line.size();
            // Each byte becomes one whole piece. "a = b " encodes as "a =3D b=20", with the last
            // blank escaped, and the byte 0xC3 becomes "=C3".
            QByteArray piece;
            // Blanks at a line's end would be dropped in transit; a leading dot is left to SMTP's own escape.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            // A soft break goes in before a piece that would pass 75 characters. A line plus its
            // '=' therefore stays within 76, and an escape is never split.
            if (width + piece.size() > 75) {
                encoded += "=\r\n";
                width = 0;
            }
            encoded += piece;
            width += int(piece.size());
        }
        out += encoded;
        // CRLF goes only between lines. Text ending in a newline yields an empty last line, so the
        // output then ends in CRLF.
        if (i + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

QByteArray compose(const QString &from, const QString &to, const QString &subject, const QString &body,
                   const QDateTime &when)
{
    const QString domain = from.section(u'@', 1);
    QByteArray m;
    m += "From: " + from.toUtf8() + "\r\n";
    m += "To: " + to.toUtf8() + "\r\n";
    m += "Subject: " + headerText(subject) + "\r\n";
    m += "Date: " + when.toString(Qt::RFC2822Date).toUtf8() + "\r\n";
    m +=
        "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@" + domain.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "Auto-Submitted: auto-generated\r\n";
    m += "\r\n";
    m += quotedPrintable(body);
    m += "\r\n";
    return m;
}

} // namespace MailMessage
