/*
 * Runs SQL on one attachment. Each public call opens its own transaction and commits it before
 * returning. exec, rows and execAll are the base: insert and failure go through exec, and scalar,
 * count and texts go through rows. Each statement lives in an inner block, so it is released
 * before its transaction commits.
 */
#include "TestSql.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>

namespace shelldb {

namespace {

void bind(fb::Statement &st, const QVariantMap &params)
{
    // Parameters bind by name, so every key in the map must match a :name in the statement.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.setParameter(it.key(), it.value());
}

QVariantList row(const fb::Statement &st)
{
    QVariantList values;
    for (int i = 0; i < st.columns().size(); ++i)
        values.append(st.value(i));
    return values;
}

} // namespace

Sql::Sql(const QString &database, const fb::ConnectParams &params) : m_own(std::make_unique<fb::Attachment>())
{
    m_own->attach(database, params);
    // m_att points at the owned attachment, so every method uses m_att alone, whichever
    // constructor ran.
    m_att = m_own.get();
}

Sql::Sql(fb::Attachment &borrowed) : m_att(&borrowed) {}

Sql::~Sql()
{
    // Only an attachment this object made is detached; a borrowed one is left to its owner.
    if (m_own) m_own->detach();
}

qint64 Sql::exec(const QString &sql, const QVariantMap &params)
{
    fb::Transaction tx(*m_att);
    qint64 n = 0;
    {
        // The statement goes out of scope at the closing brace, before the commit, so it is freed
        // while the transaction is still live.
        fb::Statement st(tx, sql);
        bind(st, params);
        n = st.execute();
    }
    tx.commit();
    return n;
}

void Sql::execAll(const QStringList &statements)
{
    fb::Transaction tx(*m_att);
    for (const QString &sql : statements)
        m_att->executeImmediate(tx, sql);
    tx.commit();
}

qint64 Sql::insert(const QString &table, const QVariantMap &row)
{
    const QStringList columns = row.keys();
    QStringList marks;
    for (const QString &c : columns)
        marks << QLatin1Char(':') + c;
    // For example, {NAME: 'x', AGE: 3} gives INSERT INTO T (AGE,NAME) VALUES (:AGE,:NAME).
    // QVariantMap keys come out sorted, and the same map then binds the values.
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                row);
}

long Sql::failure(const QString &sql, const QVariantMap &params)
{
    try {
        exec(sql, params);
        return 0;
    } catch (const fb::Error &e) {
        return e.code();
    }
}

QList<QVariantList> Sql::rows(const QString &sql, const QVariantMap &params)
{
    QList<QVariantList> result;
    fb::Transaction tx(*m_att);
    {
        fb::Statement st(tx, sql);
        bind(st, params);
        // A statement without a cursor still yields one row, read from its output after execute().
        if (!st.hasCursor()) {
            // EXECUTE PROCEDURE and INSERT ... RETURNING give their one row from execute().
            st.execute();
            result.append(row(st));
        } else {
            st.open();
            while (st.fetch())
                result.append(row(st));
            st.close();
        }
    }
    tx.commit();
    return result;
}

QVariant Sql::scalar(const QString &sql, const QVariantMap &params)
{
    const QList<QVariantList> r = rows(sql, params);
    // The result is also invalid when the first row has no columns.
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

int Sql::count(const QString &from, const QVariantMap &params)
{
    // from is appended after FROM as it stands, so it may carry a WHERE clause whose :names are
    // filled from params.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toInt();
}

QStringList Sql::texts(const QString &sql, const QVariantMap &params)
{
    QStringList out;
    for (const QVariantList &r : rows(sql, params)) {
        QStringList cells;
        // Dates are checked by type before the general toString, which would otherwise format them
        // differently from ISO.
        for (const QVariant &v : r)
            cells << (v.isNull()                       ? QStringLiteral("<null>")
                      : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                       : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace shelldb
