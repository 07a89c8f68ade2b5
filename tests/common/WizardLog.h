#pragma once

// The wizards' log as the tests read it: the file in the documents folder named after the
// running test program, and its entries without their date and time.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace wizlog {

inline QString path()
{
    return QDir::homePath() + QStringLiteral("/Documents/") + QCoreApplication::applicationName() +
           QStringLiteral(".log");
}

inline QStringList lines()
{
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "D [TdmDM] [RASave] Start"; a line not in the log's format comes back as "? " and the line.
inline QStringList entries()
{
    static const QRegularExpression entry(QStringLiteral(" ([DE]) : \\[(\\w+)\\] (.*)$"));
    QStringList out;
    for (const QString &line : lines()) {
        const QRegularExpressionMatch m = entry.match(line);
        out << (m.hasMatch()
                    ? m.captured(1) + QStringLiteral(" [") + m.captured(2) + QStringLiteral("] ") + m.captured(3)
                    : QStringLiteral("? ") + line);
    }
    return out;
}

} // namespace wizlog
