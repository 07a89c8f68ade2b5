#pragma once

#include "crv_data_export.h"

#include <QString>
#include <QStringList>

// The recent-databases list: at most four paths, most recent first, kept in the per-user
// settings of "Velmora" / "CRV" as the values MRU1 (most recent) to MRU4.
class CRV_DATA_EXPORT RecentDatabases
{
public:
    static constexpr int kMaxEntries = 4;

    // Reads each of MRU1..MRU4 that exists, in position order.
    void load();
    // Removes the stored values (MRU1, MRU2, ... up to the first missing one), then writes the list.
    // False when the settings could not be written (error names the file and the reason).
    [[nodiscard]] bool save(QString *error = nullptr) const;
    // Puts path first. An entry equal to it regardless of letter case is removed first, and
    // entries beyond the fourth are dropped.
    void add(const QString &path);

    const QStringList &paths() const { return m_paths; }
    void setPaths(const QStringList &paths) { m_paths = paths.mid(0, kMaxEntries); }

private:
    QStringList m_paths;
};
