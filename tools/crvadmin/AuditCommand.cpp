#include "CrvAdmin.h"

#include "data/AuditLog.h"
#include "data/DatabaseCreator.h"
#include "data/OutputFile.h"
#include "data/ReadOnlyDatabase.h"
#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QDir>
#include <QFileInfo>

namespace {

int usageError(QTextStream &err, const QString &message)
{
    err << "crvadmin: " << message << "\n"
        << "Try 'crvadmin --help'.\n";
    return 2;
}

// "--name VALUE" and "--name=VALUE" alike; flags without a value are not used here.
bool takeOptions(const QStringList &args, const QStringList &known, QHash<QString, QString> &values,
                 QStringList &plain, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            plain << a;
            continue;
        }
        QString value;
        const int eq = a.indexOf(u'=');
        if (eq > 0) {
            value = a.mid(eq + 1);
            a = a.left(eq);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            error = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
        if (!known.contains(a)) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
        values.insert(a, value);
    }
    return true;
}

bool parseDate(const QString &text, QDate &date)
{
    date = QDate::fromString(text, Qt::ISODate);
    return date.isValid();
}

} // namespace

bool attachRecords(fb::Attachment &att, const QString &path, QTextStream &err)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(path)) {
        err << "crvadmin: " << shown << " does not exist\n";
        return false;
    }
    try {
        att.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("masterkey"),
                                           QStringLiteral("SUPERVISOR")});
        if (DatabaseCreator::schemaVersion(att) == 0) {
            err << "crvadmin: the file " << shown << " is a Firebird database, but not a records database of Corvane\n";
            return false;
        }
    } catch (const fb::Error &e) {
        const QString readOnly = readOnlyDatabaseText(e);
        err << "crvadmin: could not open " << shown << ": " << (readOnly.isEmpty() ? e.text().simplified() : readOnly)
            << "\n";
        return false;
    }
    return true;
}

namespace {

int verifyTrail(const QString &path, QTextStream &out, QTextStream &err)
{
    fb::Attachment att;
    if (!attachRecords(att, path, err))
        return 1;
    AuditLog::Verification v;
    try {
        // Rollbacks are noted from schema version 4 on.
        if (DatabaseCreator::schemaVersion(att) < 4) {
            err << "crvadmin: the database has no numbering to check; run crvadmin upgrade first\n";
            return 1;
        }
        v = AuditLog::verify(att);
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the audit trail: " << e.text().simplified() << "\n";
        return 1;
    }
    qint64 missing = 0;
    for (const AuditLog::NumberRange &g : std::as_const(v.gaps)) {
        missing += g.last - g.first + 1;
        if (g.first == g.last)
            out << "Audit row " << g.first << " is missing\n";
        else
            out << "Audit rows " << g.first << " to " << g.last << " are missing\n";
    }
    if (!v.gaps.isEmpty()) {
        out << missing << " audit rows up to number " << v.highest
            << " are missing that no purge and no undone change explains\n";
        return 1;
    }
    out << "The audit trail is whole: " << v.rows << " rows up to number " << v.highest << ", " << v.explained
        << " numbers purged or taken by undone changes\n";
    return 0;
}

} // namespace

int upgradeCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usageError(err, QStringLiteral("upgrade takes the PATH of one database"));
    const QString shown = QDir::toNativeSeparators(QFileInfo(args.first()).absoluteFilePath());
    if (!QFileInfo::exists(args.first())) {
        err << "crvadmin: " << shown << " does not exist\n";
        return 1;
    }
    try {
        const int had = DatabaseCreator::upgradeFile(args.first());
        if (had == DatabaseCreator::kSchemaVersion)
            out << shown << " already has schema version " << had << "\n";
        else
            out << "Upgraded " << shown << " from schema version " << had << " to " << DatabaseCreator::kSchemaVersion
                << "\n";
    } catch (const DatabaseCreator::Failure &f) {
        err << "crvadmin: " << QString::fromLocal8Bit(f.what()) << "\n";
        return 1;
    }
    return 0;
}

int auditCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const bool purge = !arguments.isEmpty() && arguments.first() == QLatin1String("purge");
    const bool verify = !arguments.isEmpty() && arguments.first() == QLatin1String("verify");
    const QStringList args = purge || verify ? arguments.mid(1) : arguments;
    QHash<QString, QString> o;
    QStringList plain;
    QString error;
    const QStringList known = purge    ? QStringList{"--db", "--before"}
                              : verify ? QStringList{"--db"}
                                       : QStringList{"--db", "--from", "--to", "--table", "--key", "--user", "--csv"};
    if (!takeOptions(args, known, o, plain, error))
        return usageError(err, error);
    if (!plain.isEmpty())
        return usageError(err, QStringLiteral("unexpected argument %1").arg(plain.first()));
    if (o.value("--db").isEmpty())
        return usageError(err, QStringLiteral("audit needs --db PATH"));

    if (purge) {
        QDate before;
        if (!parseDate(o.value("--before"), before))
            return usageError(err, QStringLiteral("audit purge needs --before DATE as yyyy-mm-dd"));
        fb::Attachment att;
        if (!attachRecords(att, o.value("--db"), err))
            return 1;
        try {
            const int removed = AuditLog::purge(att, before, AuditLog::currentOsUser());
            out << "Removed " << removed << " audit rows written before " << before.toString(Qt::ISODate) << "\n";
        } catch (const fb::Error &e) {
            err << "crvadmin: the audit rows were not removed: " << e.text().simplified() << "\n";
            return 1;
        }
        return 0;
    }

    if (verify)
        return verifyTrail(o.value("--db"), out, err);

    AuditLog::Filter f;
    if (o.contains("--from") && !parseDate(o.value("--from"), f.from))
        return usageError(err, QStringLiteral("--from needs a date as yyyy-mm-dd"));
    if (o.contains("--to") && !parseDate(o.value("--to"), f.to))
        return usageError(err, QStringLiteral("--to needs a date as yyyy-mm-dd"));
    f.table = o.value("--table").toUpper();
    f.key = o.value("--key");
    f.user = o.value("--user").toUpper();
    const QString csv = o.value("--csv");
    if (csv.isEmpty())
        return usageError(err, QStringLiteral("audit needs --csv FILE"));
    if (OutputFile::sameFile(csv, o.value("--db")))
        return usageError(err, QStringLiteral("--csv names the database itself"));
    if (OutputFile::isFirebirdDatabase(csv))
        return usageError(err, QStringLiteral("--csv %1 is a Firebird database; name another file").arg(csv));
    fb::Attachment att;
    if (!attachRecords(att, o.value("--db"), err))
        return 1;
    int rows = 0;
    try {
        if (!AuditLog::writeCsv(att, f, csv, &error, &rows)) {
            err << "crvadmin: could not write " << QDir::toNativeSeparators(csv) << ": " << error << "\n";
            return 1;
        }
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the audit trail: " << e.text().simplified() << "\n";
        return 1;
    }
    out << "Wrote " << rows << " audit rows to " << QDir::toNativeSeparators(csv) << "\n";
    return 0;
}
