#pragma once

#include <QString>
#include <QStringList>

// A login window history kept in the per-user settings: up to 25 entries, most recent first,
// stored in section "MRU" as "<name>_Count" and "<name>_Item0", "<name>_Item1", ...
class LoginHistory
{
public:
    static constexpr int kMaxEntries = 25;

    // organisation/application select the settings file, e.g. "Velmora"/"Corvane".
    LoginHistory(QString organisation, QString application, QString name);

    static LoginHistory host();
    static LoginHistory userName();
    static LoginHistory database();

    QStringList load() const;
    void save(const QStringList &entries) const;
    // Moves (or adds) text to the top and saves; empty texts are ignored. Returns the new list.
    QStringList remember(const QString &text) const;
    QStringList forget(const QString &text) const;

private:
    QString m_org, m_app, m_name;
};
