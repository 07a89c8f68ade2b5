/*
 * Writes the wizard log: the file is truncated when the logger is made, and each entry is
 * formatted with the user's locale and flushed at once.
 */
#include "wizards/TLogger.h"

#include "data/Clock.h"
#include "data/UserLocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

TLogger::TLogger(const QString &path) : m_path(path), m_file(path)
{
    // On failure the path is cleared, and every later write returns at once, the start line
    // included.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        m_path.clear();
    Log(QStringLiteral("TLogger"), QStringLiteral("Logger start"));
}

TLogger::~TLogger()
{
    Log(QStringLiteral("TLogger"), QStringLiteral("Logger stop"));
    m_file.close();
}

QString TLogger::defaultPath(const QString &documentsFolder)
{
    return documentsFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".log");
}

void TLogger::write(char level, const QString &source, const QString &message)
{
    if (!m_file.isOpen())
        return;
    const QLocale locale = UserLocale::current();
    const QDateTime now = Clock::now();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), QLocale::LongFormat) + QLatin1Char(' ') + QLatin1Char(level) +
                         QStringLiteral(" : [") + source + QStringLiteral("] ") + message + QLatin1Char('\n');
    // Written as UTF-8 and flushed line by line, so the file keeps every entry written before an
    // abrupt end.
    m_file.write(line.toUtf8());
    m_file.flush();
}
