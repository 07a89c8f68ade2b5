/*
 * Keeps the paths of recently opened databases, newest first, in the application settings under
 * the keys MRU1, MRU2 and so on. load reads up to kMaxEntries of them, add moves a path to the
 * front, and save rewrites the keys.
 */
#include "data/RecentDatabases.h"

#include "data/SettingsNames.h"

#include <QSettings>

namespace {
QString valueName(int position) { return QStringLiteral("MRU%1").arg(position); }
} // namespace

void RecentDatabases::load()
{
    m_paths.clear();
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    for (int i = 1; i <= kMaxEntries; ++i) {
        if (s.contains(valueName(i)))
            m_paths.append(s.value(valueName(i)).toString());
    }
}

bool RecentDatabases::save(QString *error) const
{
    QSettings s(SettingsNames::Organisation, SettingsNames::Crv);
    // Old keys are removed up to the first gap, so a longer earlier list leaves no stale entries.
    for (int i = 1; s.contains(valueName(i)); ++i)
        s.remove(valueName(i));
    for (int i = 0; i < m_paths.size(); ++i)
        s.setValue(valueName(i + 1), m_paths.at(i));
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be %2").arg(s.fileName(), s.status() == QSettings::AccessError
                                                                         ? QStringLiteral("written")
                                                                         : QStringLiteral("read"));
    return false;
}

void RecentDatabases::add(const QString &path)
{
    // The loop runs backwards so that removeAt skips nothing; paths that differ only in case count
    // as the same path.
    for (int i = m_paths.size() - 1; i >= 0; --i) {
        if (m_paths.at(i).compare(path, Qt::CaseInsensitive) == 0)
            m_paths.removeAt(i);
    }
    m_paths.prepend(path);
    while (m_paths.size() > kMaxEntries)
        m_paths.removeLast();
}
