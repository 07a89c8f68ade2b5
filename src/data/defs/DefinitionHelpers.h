#pragma once

#include "data/DatasetDef.h"

#include <QStringList>

// Small builders shared by the dataset declarations. Statements are generated from the
// column lists so that a column added to a table's field list reaches every statement.
namespace defs {

inline const QStringList &auditColumns()
{
    static const QStringList cols{QStringLiteral("CREATED_BY"), QStringLiteral("CREATED_ON"),
                                  QStringLiteral("UPDATED_BY"), QStringLiteral("UPDATED_ON")};
    return cols;
}

inline bool isAudit(const QString &column)
{
    return auditColumns().contains(column);
}

// The four audit columns: read, never written by any statement.
inline QVector<FieldDef> audit(unsigned flags, const QString &timestampFormat = QStringLiteral("dd/mm/yyyy hh:mm"))
{
    flags |= ReadOnly;
    return {
        {.name = QStringLiteral("CREATED_BY"), .label = QStringLiteral("Created by"), .flags = flags},
        {.name = QStringLiteral("CREATED_ON"),
         .label = QStringLiteral("Created on"),
         .flags = flags,
         .format = timestampFormat},
        {.name = QStringLiteral("UPDATED_BY"), .label = QStringLiteral("Updated by"), .flags = flags},
        {.name = QStringLiteral("UPDATED_ON"),
         .label = QStringLiteral("Updated on"),
         .flags = flags,
         .format = timestampFormat},
    };
}

inline QStringList names(const QVector<FieldDef> &fields)
{
    QStringList out;
    for (const FieldDef &f : fields)
        out << f.name;
    return out;
}

// The columns a statement writes: all but the audit columns and the ones named.
inline QStringList writable(const QStringList &columns, const QStringList &without = {})
{
    QStringList out;
    for (const QString &c : columns) {
        if (!isAudit(c) && !without.contains(c)) out << c;
    }
    return out;
}

inline QStringList writable(const QVector<FieldDef> &fields, const QStringList &without = {})
{
    return writable(names(fields), without);
}

inline QString select(const QStringList &columns, const QString &from)
{
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
}

// "A = :OLD_A AND B = :OLD_B": the row as it was read (empty columns match as NULL).
inline QString byOld(const QStringList &keys)
{
    QStringList parts;
    for (const QString &k : keys)
        parts << k + QStringLiteral(" = :OLD_") + k;
    return parts.join(QStringLiteral(" AND "));
}

// "A = :A AND B = :B": the row by its current values.
inline QString byCurrent(const QStringList &keys)
{
    QStringList parts;
    for (const QString &k : keys)
        parts << k + QStringLiteral(" = :") + k;
    return parts.join(QStringLiteral(" AND "));
}

inline QString insert(const QString &table, const QStringList &columns, const QString &returning = {})
{
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!returning.isEmpty()) sql += QStringLiteral(" RETURNING ") + returning;
    return sql;
}

inline QString update(const QString &table, const QStringList &columns, const QStringList &keys)
{
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + byOld(keys);
}

inline QString remove(const QString &table, const QStringList &keys)
{
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + byOld(keys);
}

// A one-column list (hazards, permits, skills ...): the column is also the key.
// A record numbered by the database: the insert leaves the number out and returns it, the
// post re-reads the row by that number, and the list shows the newest first.
inline DatasetDef numberedRecord(const QString &name, const QString &table, const QString &number,
                                 const QVector<FieldDef> &fields)
{
    DatasetDef d;
    d.name = name;
    d.fields = fields;
    const QStringList cols = names(fields), key{number};
    const QStringList written = writable(cols, key);
    d.selectSql = select(cols, table) + QStringLiteral(" ORDER BY ") + number + QStringLiteral(" DESC");
    d.insertSql = insert(table, written, number);
    d.numberField = number;
    d.updateSql = update(table, written, key);
    d.deleteSql = remove(table, key);
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byCurrent(key);
    d.autoCommit = true;
    return d;
}

inline DatasetDef oneColumnList(const QString &name, const QString &table, const FieldDef &column, bool ordered)
{
    DatasetDef d;
    d.name = name;
    const QStringList cols{column.name};
    d.selectSql = select(cols, table);
    if (ordered) d.selectSql += QStringLiteral(" ORDER BY ") + column.name;
    d.insertSql = insert(table, cols);
    d.updateSql = update(table, cols, cols);
    d.deleteSql = remove(table, cols);
    d.refreshSql = select(cols, table) + QStringLiteral(" WHERE ") + byOld(cols);
    d.autoCommit = true;
    d.fetchAll = true;
    d.fields = {column};
    return d;
}

} // namespace defs
