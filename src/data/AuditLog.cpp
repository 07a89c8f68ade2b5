/*
 * Builds the filtered select over AUDIT_LOG with its bind values, writes the selected rows as CSV,
 * runs the purge procedure after sealing the trail, and reads and extends a text file of seal
 * lines. selectSql and parameters test the Filter's fields in the same way, so each placeholder in
 * the text gets a value and no value is left over. writeCsv takes its heading and its column count
 * from columns(), which also names the select's columns, so every value lands under its own
 * heading. appendAnchor checks the whole existing file with readAnchors before it adds anything.
 */
#include "data/AuditLog.h"

#include "data/CsvWriter.h"
#include "data/OutputFile.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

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
    // The to day counts whole: it binds midnight at the start of the following day, used with "<",
    // so every change during the to day, up to its last millisecond, is selected.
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
    // Date-times are written to the second in one fixed pattern instead of QVariant's own
    // conversion, so the CSV does not vary with how Qt formats them.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}
} // namespace

Result<int> writeCsv(fb::Attachment &att, const Filter &filter, const QString &path, bool newestFirst)
{
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return ResultError(file.errorString());
    // The heading is written before any query runs; if the database then throws, the function
    // leaves without reaching file.commit().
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
            // One value per column of the select, read by position in the order columns() gives.
            for (int c = 0; c < columns().size(); ++c)
                values << text(st.value(c));
            file.write(csvLine(values).toUtf8());
            ++n;
        }
        st.close();
    }
    tx.commit();
    // The read transaction is already committed here; when the file cannot be committed, the count
    // is dropped and only the reason is returned.
    if (!file.commit()) return ResultError(file.errorString());
    return n;
}

int purge(fb::Attachment &att, const QDate &before, const QString &osUser)
{
    // Sealing runs in its own transactions and finishes before the purge starts, so the rows about
    // to be removed are already in the seals' chain.
    AuditSeal::seal(att);
    fb::Transaction tx(att);
    int removed = 0;
    {
        fb::Statement st(tx, QStringLiteral("EXECUTE PROCEDURE P_AUDIT_PURGE(:BEFORE_DATE, :OS_USER)"));
        st.setParameter(QStringLiteral("BEFORE_DATE"), before);
        // An empty name binds NULL; a longer one is cut to its first 63 characters.
        st.setParameter(QStringLiteral("OS_USER"), osUser.isEmpty() ? QVariant() : QVariant(osUser.left(63)));
        st.execute();
        // The procedure's single output is the count of rows removed.
        removed = st.value(0).toInt();
    }
    tx.commit();
    return removed;
}

QString currentOsUser()
{
    // The account, not $USER: the environment is the caller's to set.
    const passwd *pw = ::getpwuid(::geteuid());
    // An account with no passwd entry is named by its numeric uid.
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

bool readAnchors(const QString &path, QList<AuditSeal::Anchor> *anchors, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    anchors->clear();
    int lineNo = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        ++lineNo;
        if (line.isEmpty())
            continue;
        AuditSeal::Anchor a;
        if (!AuditSeal::parseAnchorLine(line, &a)) {
            if (error)
                *error = QStringLiteral("line %1 is not a seal of an audit trail").arg(lineNo);
            return false;
        }
        anchors->append(a);
    }
    // A read failure ends the loop like end of file, so it is checked once afterwards rather than
    // being taken for a shorter file.
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool appendAnchor(const QString &path, const AuditSeal::Anchor &anchor, QString *error)
{
    QList<AuditSeal::Anchor> anchors;
    QByteArray old;
    if (QFileInfo::exists(path)) {
        // Never replace a file that is something else with one that is only seals.
        if (!readAnchors(path, &anchors, error))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        old = f.readAll();
        // A last line without a newline gets one, so the new seal starts a line of its own.
        if (!old.isEmpty() && !old.endsWith('\n'))
            old += '\n';
    }
    // Adding a seal that is already the last line writes nothing, so repeating the call with the
    // same seal leaves the file unchanged.
    if (!anchors.isEmpty() && anchors.last() == anchor)
        return true;
    // The old bytes are kept exactly as read, not rewritten from the parsed seals, and the new
    // line is added after them.
    const Result<> saved = OutputFile::save(path, old + AuditSeal::anchorLine(anchor).toUtf8() + '\n');
    if (!saved && error)
        *error = saved.error();
    return saved.ok();
}

} // namespace AuditLog
