/*
 * Each history picks its settings store by organisation and application and its keys by name. Host
 * and user name share one application, while the database history uses another. remember and
 * forget reload from the settings before changing anything and save straight away, so they work on
 * what is stored rather than on a copy.
 */
#include "app/LoginHistory.h"

#include "data/SettingsNames.h"

#include <QSettings>

LoginHistory::LoginHistory(QString organisation, QString application, QString name)
    : m_org(std::move(organisation)), m_app(std::move(application)), m_name(std::move(name))
{
}

LoginHistory LoginHistory::host() { return {SettingsNames::Organisation, SettingsNames::Corvane, QStringLiteral("Host MRU")}; }

LoginHistory LoginHistory::userName()
{
    return {SettingsNames::Organisation, SettingsNames::Corvane, QStringLiteral("User Name MRU")};
}

LoginHistory LoginHistory::database()
{
    return {SettingsNames::Organisation, SettingsNames::Crv, QStringLiteral("Database MRU")};
}

QStringList LoginHistory::load() const
{
    QSettings s(m_org, m_app);
    s.beginGroup(QStringLiteral("MRU"));
    // Clamps the stored count. A negative or non-numeric value reads as 0, and a count of 40 reads
    // only items 0 to 24.
    const int count = qBound(0, s.value(m_name + QStringLiteral("_Count"), 0).toInt(), kMaxEntries);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString v = s.value(m_name + QStringLiteral("_Item%1").arg(i)).toString();
        // Empty items are dropped, so the list can be shorter than the count.
        if (!v.isEmpty())
            out.append(v);
    }
    return out;
}

void LoginHistory::save(const QStringList &entries) const
{
    QSettings s(m_org, m_app);
    s.beginGroup(QStringLiteral("MRU"));
    const int old = s.value(m_name + QStringLiteral("_Count"), 0).toInt();
    // Old items are removed first, so shrinking from 5 to 3 leaves no stale _Item3 or _Item4.
    for (int i = 0; i < old; ++i)
        s.remove(m_name + QStringLiteral("_Item%1").arg(i));
    const QStringList kept = entries.mid(0, kMaxEntries);
    s.setValue(m_name + QStringLiteral("_Count"), int(kept.size()));
    for (int i = 0; i < kept.size(); ++i)
        s.setValue(m_name + QStringLiteral("_Item%1").arg(i), kept.at(i));
    // Writes the settings out at once.
    s.sync();
}

QStringList LoginHistory::remember(const QString &text) const
{
    QStringList entries = load();
    if (text.isEmpty())
        return entries;
    // Removes every copy of text. For example, ["x","y","z"] with "z" becomes ["z","x","y"].
    entries.removeAll(text);
    entries.prepend(text);
    // With 25 entries and a new text, the oldest entry drops off.
    entries = entries.mid(0, kMaxEntries);
    save(entries);
    return entries;
}

QStringList LoginHistory::forget(const QString &text) const
{
    QStringList entries = load();
    entries.removeAll(text);
    // Saves even when text was not in the list.
    save(entries);
    return entries;
}
