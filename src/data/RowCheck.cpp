/*
 * Re-reads and locks the row an UPDATE or DELETE is about to touch, then compares it with the row
 * the dataset holds. lockSql scans the write statement outside quotes, comments and brackets for
 * its table and WHERE condition, and builds a SELECT ... WITH LOCK of that table's dataset
 * columns, noting their select positions in compared. create puts that query on the write
 * transaction. The caller binds the condition's parameters through statement(), and rowUnchanged
 * runs it and hands each column to sameValue. sameValue compares decoded values for rows held as
 * QVariants and packed bytes or blob ids for packed rows.
 */
#include "data/RowCheck.h"
#include "fb/Error.h"

#include <cstring>

namespace {

// Characters that can continue an unquoted name, so a keyword is only found as a whole word:
// "UPDATED_ON" does not match "UPDATE" because "D" follows.
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Position of a keyword outside quotes, comments and brackets, at or after from; -1 if none.
int topLevel(const QString &sql, QLatin1String word, int from)
{
    const int n = sql.size(), w = int(word.size());
    int depth = 0;
    for (int i = from; i < n; ++i) {
        const QChar c = sql.at(i);
        // Skips a quoted string or quoted name, where a doubled quote such as 'it''s' stays inside
        // it; i is left on the closing quote.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs to the newline, so a keyword written after "--" is never found.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('(')) {
            // Keywords inside brackets (a subquery or function call) are skipped, since only depth
            // 0 counts.
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && QStringView(sql).mid(i, w).compare(word, Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !isNamePart(sql.at(i - 1))) && (i + w >= n || !isNamePart(sql.at(i + w)))) {
            // For "UPDATE T SET A = 1 WHERE ID = ?", searching "WHERE" from 6 returns 17.
            return i;
        }
    }
    return -1;
}

// The table name after pos (blanks skipped): as written, and as the database stores it.
bool tableAt(const QString &sql, int pos, QString *written, QString *stored)
{
    const int n = sql.size();
    while (pos < n && sql.at(pos).isSpace())
        ++pos;
    if (pos >= n)
        return false;
    // A quoted name keeps its case: "\"Emp\"" is written with its quotes and stored as Emp.
    if (sql.at(pos) == QLatin1Char('"')) {
        const int end = sql.indexOf(QLatin1Char('"'), pos + 1);
        if (end < 0)
            return false;
        *written = sql.mid(pos, end - pos + 1);
        *stored = sql.mid(pos + 1, end - pos - 1);
        return true;
    }
    // An unquoted name is stored upper-cased, as the database folds it: emp is written emp and
    // stored EMP.
    int end = pos;
    while (end < n && isNamePart(sql.at(end)))
        ++end;
    if (end == pos)
        return false;
    *written = sql.mid(pos, end - pos);
    *stored = written->toUpper();
    return true;
}

// Bytes of a packed value (a VARCHAR only its length and its text).
unsigned packedSize(const fb::Column &c, const unsigned char *p)
{
    // A VARCHAR is packed as its 2-byte length followed by its text, so a 5-character value takes
    // 7 bytes; any other type takes its full declared length.
    if (c.sqlType == SQL_VARYING) {
        unsigned short len;
        std::memcpy(&len, p, sizeof len);
        return sizeof len + len;
    }
    return c.length;
}

bool isBlob(const fb::Column &c) { return c.type == fb::ColumnType::TextBlob || c.type == fb::ColumnType::Blob; }

} // namespace

QString RowCheck::lockSql(const QString &writeSql, const QVector<fb::Column> &columns, QVector<int> *compared)
{
    // Trimmed so that the statement's keyword must stand at position 0.
    const QString sql = writeSql.trimmed();
    int tablePos = -1;
    // The table name follows "UPDATE", which is 6 characters long.
    if (topLevel(sql, QLatin1String("UPDATE"), 0) == 0) {
        tablePos = 6;
    } else if (topLevel(sql, QLatin1String("DELETE"), 0) == 0) {
        // For DELETE the table follows "FROM", searched from just after "DELETE" and 4 characters
        // long.
        const int from = topLevel(sql, QLatin1String("FROM"), 6);
        if (from >= 0)
            tablePos = from + 4;
    }
    QString written, table;
    if (tablePos < 0 || !tableAt(sql, tablePos, &written, &table))
        return QString();
    // The search starts after the table, so a WHERE inside a table name cannot match and one in
    // brackets is skipped.
    const int where = topLevel(sql, QLatin1String("WHERE"), tablePos);
    if (where < 0)
        return QString();
    // RETURNING belongs to the write statement only and is cut off the condition: "UPDATE EMP SET
    // X = ? WHERE ID = ? RETURNING X" gives the condition "ID = ?".
    int end = topLevel(sql, QLatin1String("RETURNING"), where);
    if (end < 0)
        end = sql.size();
    const QString condition = sql.mid(where + 5, end - where - 5).trimmed();

    QStringList read;
    compared->clear();
    for (int i = 0; i < columns.size(); ++i) {
        const fb::Column &c = columns.at(i);
        // Only select columns that come from the written table (compared by its stored name) and
        // name a field are read, each quoted so its stored case is kept.
        if (c.relation == table && !c.field.isEmpty()) {
            read << QLatin1Char('"') + c.field + QLatin1Char('"');
            compared->append(i);
        }
    }
    // With no such column the query still selects 1, so it still locks the row and tells whether
    // it exists.
    if (read.isEmpty())
        read << QStringLiteral("1");
    return QStringLiteral("SELECT ") + read.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + written +
           QStringLiteral(" WHERE ") + condition + QStringLiteral(" WITH LOCK");
}

std::unique_ptr<RowCheck> RowCheck::create(fb::Transaction &tx, const QString &writeSql,
                                           const QVector<fb::Column> &columns)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<RowCheck> check(new RowCheck);
    const QString sql = lockSql(writeSql, columns, &check->m_compared);
    if (sql.isEmpty())
        return nullptr;
    // The statement runs in the write transaction, so its lock lasts until that transaction ends.
    check->m_stmt = std::make_unique<fb::Statement>(tx, sql);
    return check;
}

bool RowCheck::rowUnchanged(const RowStore &rows, int slot, const QVector<fb::Column> &columns)
{
    fb::Statement &s = *m_stmt;
    s.open();
    // No row fetched means the row was deleted or its key changed, and the row counts as changed.
    bool same = s.fetch();
    for (int j = 0; same && j < m_compared.size(); ++j) {
        const int column = m_compared.at(j);
        // j is the position in the re-read row; m_compared maps it back to the dataset's column.
        same = sameValue(columns.at(column), rows, slot, column, s.columns().at(j));
    }
    // The lock stays with the transaction.
    s.close();
    return same;
}

bool RowCheck::sameValue(const fb::Column &read, const RowStore &rows, int slot, int column,
                         const fb::Column &now) const
{
    // The fetched row's buffer; now gives where this column sits in it.
    const unsigned char *buf = m_stmt->rowBuffer();
    const bool nowNull = fb::Statement::isNull(now, buf);
    const unsigned char *current = buf + now.offset;
    fb::Transaction &writeTx = m_stmt->transaction();

    if (const QVector<QVariant> *values = rows.values(slot)) {
        // A row the program wrote and re-read: decoded values.
        const QVariant was = values->value(column);
        // NULL matches only NULL.
        if (was.isNull() || nowNull)
            return was.isNull() && nowNull;
        const QVariant is = fb::Statement::decodeValue(now, current);
        // The slot holds the blob's text, so the current blob is read in the write transaction and
        // its text is compared.
        if (isBlob(now)) // held as its text
            return was.toString() == fb::Statement::readTextBlob(writeTx, is.value<fb::BlobId>());
        // Values of different types are compared as text, so an int 5 and a qlonglong 5 match as
        // "5".
        return was.typeId() == is.typeId() ? was == is : was.toString() == is.toString();
    }

    const unsigned char *p = rows.raw(slot, column);
    if (!p || nowNull)
        return !p && nowNull;
    // A packed blob compares by its id alone, so any new id counts as a change.
    if (isBlob(now)) {
        fb::BlobId wasId, nowId;
        std::memcpy(&wasId.id, p, sizeof wasId.id);
        std::memcpy(&nowId.id, current, sizeof nowId.id);
        return std::memcmp(&wasId.id, &nowId.id, sizeof nowId.id) == 0;
    }
    // With the same layout, the packed bytes are compared directly, a VARCHAR's length prefix
    // included, so a text of another length differs without its bytes being read.
    if (read.sqlType == now.sqlType && read.length == now.length && read.scale == now.scale &&
        read.charSet == now.charSet) {
        const unsigned size = packedSize(read, p);
        return size == packedSize(now, current) && std::memcmp(p, current, size) == 0;
    }
    // Columns whose layouts differ are compared by their decoded values.
    return fb::Statement::decodeValue(read, p) == fb::Statement::decodeValue(now, current);
}
