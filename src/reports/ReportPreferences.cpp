/*
 * Reads and writes single keys of the engine's ini file. Each call opens its own QSettings on
 * filePath.
 */
#include "reports/ReportPreferences.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace reports {

QString ReportPreferences::filePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The file lives in a Corvane subfolder of the platform's generic configuration folder.
    return QDir(base).filePath(QStringLiteral("Corvane/ReportEngine.ini"));
}

QVariant ReportPreferences::value(const QString &key, const QVariant &defaultValue)
{
    return QSettings(filePath(), QSettings::IniFormat).value(key, defaultValue);
}

void ReportPreferences::setValue(const QString &key, const QVariant &value)
{
    QSettings settings(filePath(), QSettings::IniFormat);
    // QSettings writes the change to the file no later than when it is destroyed at the end of
    // this function.
    settings.setValue(key, value);
}

} // namespace reports
