#pragma once

#include <QString>
#include <QVariant>

namespace reports {

// The report engine's own preferences (preview window, zoom, outline, last folders), kept in
// an ini file in the user's configuration folder.
class ReportPreferences
{
public:
    static QString filePath();
    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    static void setValue(const QString &key, const QVariant &value);
};

} // namespace reports
