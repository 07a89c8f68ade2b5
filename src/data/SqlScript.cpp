/*
 * Splits a schema script into its statements at each line holding only '^', gathering every other
 * line into the current statement and dropping pieces that hold nothing but blank lines and "--"
 * comment lines.
 */
#include "data/SqlScript.h"

namespace SqlScript {

namespace {

bool onlyComments(const QString &piece)
{
    const auto lines = QStringView(piece).split(QLatin1Char('\n'));
    for (const auto &line : lines) {
        const auto t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--")))
            return false;
    }
    return true;
}

} // namespace

QStringList statements(const QString &script)
{
    QStringList result;
    QString current;
    // Trims only the finished piece, so inner lines keep their indenting: "a\n  b\n^" yields "a\n
    // b".
    auto flush = [&] {
        if (!onlyComments(current))
            result.append(current.trimmed());
        current.clear();
    };
    const auto lines = QStringView(script).split(QLatin1Char('\n'));
    for (const auto &line : lines) {
        QStringView l = line;
        // A line from a CRLF file loses its '\r' here, so the '^' test still matches it.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.trimmed() == QLatin1String("^")) {
            flush();
            continue;
        }
        current += l;
        current += QLatin1Char('\n');
    }
    // A last statement without its '^' line still counts.
    flush();
    return result;
}

} // namespace SqlScript
