#pragma once

#include "crv_data_export.h"

#include "data/RowStore.h"
#include "fb/Statement.h"

#include <QString>
#include <QVector>

#include <memory>

// Makes sure the row an update or delete is about to touch still holds what the dataset read.
// Inside the write transaction it re-reads the row WITH LOCK, so nobody else can change it
// until the save ends (a row another user is writing fails at once as a lock conflict), and
// compares every column of the written table that the dataset reads with the values as read.
class CRV_DATA_EXPORT RowCheck
{
public:
    // For the row found by the condition of writeSql (an UPDATE or DELETE of one table);
    // columns: the dataset's select. Null when the statement names no table and condition.
    static std::unique_ptr<RowCheck> create(fb::Transaction &tx, const QString &writeSql,
                                            const QVector<fb::Column> &columns);

    // The SELECT ... WITH LOCK; its parameters are those of the write statement's condition.
    fb::Statement &statement() { return *m_stmt; }
    // The select columns compared, by position in the re-read row.
    const QVector<int> &compared() const { return m_compared; }

    // Runs the bound statement. False when the row is gone or differs from the slot as read.
    // A text the slot holds compares by its text; a text never read, by its blob id (a new id
    // means the row was saved since: its old id cannot be read safely any more).
    bool rowUnchanged(const RowStore &rows, int slot, const QVector<fb::Column> &columns);

    // The SELECT ... WITH LOCK for writeSql, or empty; exposed for the declarations' tests.
    static QString lockSql(const QString &writeSql, const QVector<fb::Column> &columns, QVector<int> *compared);

private:
    RowCheck() = default;
    bool sameValue(const fb::Column &read, const RowStore &rows, int slot, int column, const fb::Column &now) const;

    std::unique_ptr<fb::Statement> m_stmt;
    QVector<int> m_compared;
};
