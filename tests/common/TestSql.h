#pragma once

#include "TestEnv.h"
#include "fb/Attachment.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace shelldb {

// The tests' one way to run SQL beside the code under test. Each call runs in a transaction of
// its own and commits at once, as the program commits, so what it writes is there for the code
// under test straight away. It attaches to a database file on its own (several attachments in one
// process share the embedded engine) or borrows an attachment, such as a data module's.
class Sql
{
public:
    explicit Sql(const QString &database, const fb::ConnectParams &params = testenv::sysdba());
    explicit Sql(fb::Attachment &borrowed);
    ~Sql();
    Sql(const Sql &) = delete;
    Sql &operator=(const Sql &) = delete;

    fb::Attachment &attachment() { return *m_att; }

    // Returns the number of rows changed.
    qint64 exec(const QString &sql, const QVariantMap &params = {});
    // Several statements in one transaction, e.g. a table and its rows.
    void execAll(const QStringList &statements);
    // One row from a map of column names to values.
    qint64 insert(const QString &table, const QVariantMap &row);
    // Runs a statement that should fail and returns its first error code; 0 when it ran, and was
    // committed. The failed work is undone.
    long failure(const QString &sql, const QVariantMap &params = {});

    QList<QVariantList> rows(const QString &sql, const QVariantMap &params = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    // The rows of "SELECT COUNT(*) FROM from": a table, optionally with its WHERE clause.
    int count(const QString &from, const QVariantMap &params = {});
    // Every row as its values joined by '|', NULL as "<null>" so that a NULL and an empty text
    // differ, dates in ISO 8601.
    QStringList texts(const QString &sql, const QVariantMap &params = {});

private:
    std::unique_ptr<fb::Attachment> m_own;
    fb::Attachment *m_att = nullptr;
};

} // namespace shelldb
