#include "data/AuditLog.h"

#include "data/CsvWriter.h"
#include "data/OutputFile.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QVariantMap>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace AuditLog {

const QStringList &columns()
{
    static const QStringList c{"AUDIT_ID",    "CHANGED_ON",  "USER_NAME", "ROLE_NAME", "TABLE_NAME",
                               "RECORD_KEY",  "OPERATION",   "COLUMN_NAME", "OLD_VALUE", "NEW_VALUE"};
    return c;
}

const QStringList &captions()
{
    static const QStringList c{"No.",        "Changed on", "User",   "Role",      "Table",
                               "Record key", "Operation",  "Column", "Old value", "New value"};
    return c;
}

QString selectSql(const Filter &f, bool newestFirst)
{
    QStringList where;
    if (f.from.isValid())
        where << QStringLiteral("CHANGED_ON >= :FROM_TS");
    if (f.to.isValid())
        where << QStringLiteral("CHANGED_ON < :TO_TS");
    if (!f.table.isEmpty())
        where << QStringLiteral("TABLE_NAME = :TABLE_NAME");
    if (!f.user.isEmpty())
        where << QStringLiteral("USER_NAME = :USER_NAME");
    if (!f.key.isEmpty())
        where << QStringLiteral("RECORD_KEY = :RECORD_KEY");
    QString sql = QStringLiteral("SELECT ") + columns().join(QStringLiteral(", ")) + QStringLiteral(" FROM AUDIT_LOG");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += newestFirst ? QStringLiteral(" ORDER BY AUDIT_ID DESC") : QStringLiteral(" ORDER BY AUDIT_ID");
    return sql;
}

QVariantMap parameters(const Filter &f)
{
    QVariantMap p;
    if (f.from.isValid())
        p.insert(QStringLiteral("FROM_TS"), QDateTime(f.from, QTime(0, 0)));
    if (f.to.isValid())
        p.insert(QStringLiteral("TO_TS"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    if (!f.table.isEmpty())
        p.insert(QStringLiteral("TABLE_NAME"), f.table);
    if (!f.user.isEmpty())
        p.insert(QStringLiteral("USER_NAME"), f.user);
    if (!f.key.isEmpty())
        p.insert(QStringLiteral("RECORD_KEY"), f.key);
    return p;
}

QString csvLine(const QStringList &values) { return CsvWriter::line(values); }

namespace {
QString text(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}
} // namespace

bool writeCsv(fb::Attachment &att, const Filter &filter, const QString &path, QString *error, int *rows, bool newestFirst)
{
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(csvLine(columns()).toUtf8());
    int n = 0;
    fb::TransactionOptions readOnly;
    readOnly.readOnly = true;
    fb::Transaction tx(att, readOnly);
    {
        fb::Statement st(tx, selectSql(filter, newestFirst));
        const QVariantMap params = parameters(filter);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.setParameter(it.key(), it.value());
        st.open();
        while (st.fetch()) {
            QStringList values;
            for (int c = 0; c < columns().size(); ++c)
                values << text(st.value(c));
            file.write(csvLine(values).toUtf8());
            ++n;
        }
        st.close();
    }
    tx.commit();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (rows)
        *rows = n;
    return true;
}

int purge(fb::Attachment &att, const QDate &before, const QString &osUser)
{
    fb::Transaction tx(att);
    int removed = 0;
    {
        fb::Statement st(tx, QStringLiteral("EXECUTE PROCEDURE P_AUDIT_PURGE(:BEFORE_DATE, :OS_USER)"));
        st.setParameter(QStringLiteral("BEFORE_DATE"), before);
        st.setParameter(QStringLiteral("OS_USER"), osUser.isEmpty() ? QVariant() : QVariant(osUser.left(63)));
        st.execute();
        removed = st.value(0).toInt();
    }
    tx.commit();
    return removed;
}

QString currentOsUser()
{
    // The account, not $USER: the environment is the caller's to set.
    const passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

namespace {

// Sorted, overlapping and touching ranges joined.
QList<NumberRange> merged(QList<NumberRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const NumberRange &a, const NumberRange &b) { return a.first < b.first; });
    QList<NumberRange> out;
    for (const NumberRange &r : std::as_const(ranges)) {
        if (!out.isEmpty() && r.first <= out.last().last + 1)
            out.last().last = std::max(out.last().last, r.last);
        else
            out << r;
    }
    return out;
}

} // namespace

Verification verify(fb::Attachment &att)
{
    Verification v;
    QList<NumberRange> explained;
    QList<NumberRange> missing;
    // One snapshot: the sequence, the notes and the rows as of one moment.
    fb::TransactionOptions options;
    options.readOnly = true;
    options.isolation = fb::TransactionOptions::Isolation::Snapshot;
    fb::Transaction tx(att, options);
    {
        fb::Statement st(tx, QStringLiteral("SELECT GEN_ID(SEQ_AUDIT_LOG, 0) FROM RDB$DATABASE"));
        st.execute();
        v.highest = st.value(0).toLongLong();
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT FIRST_ID, LAST_ID FROM AUDIT_UNUSED"));
        st.open();
        while (st.fetch())
            explained << NumberRange{st.value(0).toLongLong(), st.value(1).toLongLong()};
        st.close();
    }
    {
        // A purge removes rows by date; it explains what is missing up to the highest number it removed.
        fb::Statement st(tx, QStringLiteral("SELECT MAX(CAST(OLD_VALUE AS BIGINT)) FROM AUDIT_LOG WHERE OPERATION = "
                                            "'PURGE' AND COLUMN_NAME = 'AUDIT_ID' AND OLD_VALUE IS NOT NULL"));
        st.execute();
        if (!st.isNull(0))
            explained << NumberRange{1, st.value(0).toLongLong()};
    }
    {
        fb::Statement st(tx, QStringLiteral("SELECT AUDIT_ID FROM AUDIT_LOG WHERE AUDIT_ID >= 1 ORDER BY AUDIT_ID"));
        st.open();
        qint64 expected = 1;
        while (st.fetch()) {
            const qint64 id = st.value(0).toLongLong();
            if (id > expected)
                missing << NumberRange{expected, id - 1};
            expected = id + 1;
            ++v.rows;
        }
        st.close();
        v.highest = std::max(v.highest, expected - 1);
        if (expected <= v.highest)
            missing << NumberRange{expected, v.highest};
    }
    tx.commit();

    // What is missing, less what is explained; both are sorted.
    explained = merged(explained);
    int e = 0;
    for (NumberRange m : std::as_const(missing)) {
        while (m.first <= m.last) {
            while (e < explained.size() && explained.at(e).last < m.first)
                ++e;
            if (e == explained.size() || explained.at(e).first > m.last) {
                v.gaps << m;
                break;
            }
            const NumberRange &x = explained.at(e);
            if (x.first > m.first)
                v.gaps << NumberRange{m.first, x.first - 1};
            const qint64 coveredTo = std::min(m.last, x.last);
            v.explained += coveredTo - std::max(m.first, x.first) + 1;
            m.first = coveredTo + 1;
        }
    }
    return v;
}

} // namespace AuditLog
