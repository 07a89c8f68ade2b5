/*
 * Runs crvadmin's audit and upgrade commands, and provides attachRecords, the step every command
 * uses to open a Corvane records database. auditCommand reads an optional first word (purge,
 * verify or seal) and then only the options allowed for that mode; without such a word it exports
 * the audit rows that match date, table, key and user filters to a CSV file. verify and seal go
 * through sealedTrail, which requires schema version 6 or later; verify reports each finding of
 * AuditSeal::verify, optionally against the seals kept in an anchor file, and seal adds a seal and
 * can append it to that file. upgradeCommand brings one database file to the current schema
 * version.
 */
#include "CrvAdmin.h"

#include "data/AuditLog.h"
#include "data/AuditSeal.h"
#include "data/DatabaseCreator.h"
#include "data/OutputFile.h"
#include "data/ReadOnlyDatabase.h"
#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "--name VALUE" and "--name=VALUE" alike; flags without a value are not used here.
bool takeOptions(const QStringList &args, const QStringList &known, QHash<QString, QString> &values,
                 QStringList &plain, QString &error)
{
    // Arguments without a leading "--" go to plain; a value is the text after the first '=', or
    // else the next argument, which is taken even when it starts with "--": "--db --csv" gives
    // --db the value "--csv".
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
        // The name is checked only after the value is split off or consumed, so "--db=x" is looked
        // up as "--db".
        if (!known.contains(a)) {
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
        // A repeated option replaces the earlier value, so the last one given wins.
        values.insert(a, value);
    }
    return true;
}

bool parseDate(const QString &text, QDate &date)
{
    // Only the ISO form yyyy-mm-dd is accepted; empty or malformed text gives an invalid date and
    // false.
    date = QDate::fromString(text, Qt::ISODate);
    return date.isValid();
}

} // namespace

// Opens path into att, writing the reason to err and returning false when the file is missing,
// cannot be attached, or is a Firebird database whose schema version is 0, which is taken to mean
// it is no Corvane records database.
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
        // When readOnlyDatabaseText recognises the error, its text replaces the server's message.
        const QString readOnly = readOnlyDatabaseText(e);
        err << "crvadmin: could not open " << shown << ": " << (readOnly.isEmpty() ? e.text().simplified() : readOnly)
            << "\n";
        return false;
    }
    return true;
}

namespace {

// Chooses the singular or plural phrase from the range: first 7 and last 7 gives "Audit row 7 …",
// first 7 and last 9 gives "Audit rows 7 to 9 …".
QString numbers(const AuditSeal::Finding &f, const char *one, const char *many)
{
    return f.first == f.last
               ? QStringLiteral("Audit row %1 %2").arg(f.first).arg(QLatin1String(one))
               : QStringLiteral("Audit rows %1 to %2 %3").arg(f.first).arg(f.last).arg(QLatin1String(many));
}

// Turns one finding into a sentence; what first, last and other mean depends on the kind, for
// example a seal number for SealBroken and the lowered number for SequenceBack.
QString describe(const AuditSeal::Finding &f)
{
    using F = AuditSeal::Finding;
    switch (f.kind) {
    case F::Removed:
        return numbers(f, "was removed after it was sealed", "were removed after they were sealed");
    case F::Changed:
        return numbers(f, "was changed after it was sealed", "were changed after they were sealed");
    case F::Added:
        return numbers(f, "is there though its seal found the number unused",
                       "are there though their seal found the numbers unused");
    case F::SealGone:
        return numbers(f, "was sealed by a seal that is gone", "were sealed by a seal that is gone");
    case F::SealBroken:
        return QStringLiteral("Seal %1 does not match what it sealed or the seal before it").arg(f.first);
    case F::SequenceBack:
        return QStringLiteral("The trail's numbering was set back to %1, below the sealed number %2")
            .arg(f.other)
            .arg(f.first);
    case F::PurgeForged:
        return QStringLiteral("Audit row %1 claims a purge, but row %2, which that purge would have removed, is there")
            .arg(f.first)
            .arg(f.other);
    case F::AnchorMissing:
        return QStringLiteral("Seal %1 (up to number %2) of the anchor file is not in the database")
            .arg(f.first)
            .arg(f.last);
    case F::AnchorDiffers:
        return QStringLiteral("Seal %1 (up to number %2) of the anchor file differs from the database's")
            .arg(f.first)
            .arg(f.last);
    case F::Redacted:
        return numbers(f, "was redacted by entry", "were redacted by entry") + QStringLiteral(" %1").arg(f.other);
    }
    // Reached only for a kind outside the switch, and gives an empty line.
    return QString();
}

bool sealedTrail(fb::Attachment &att, const QString &path, QTextStream &err)
{
    if (!attachRecords(att, path, err)) return false;
    // attachRecords runs first, so a missing or foreign file reports its own error before the
    // version check.
    if (DatabaseCreator::schemaVersion(att) < 6) {
        err << "crvadmin: the database's audit trail has no seals; run crvadmin upgrade first\n";
        return false;
    }
    return true;
}

// Returns 0 only when the trail is whole; the anchor file is read before the database is opened,
// so an unreadable anchor file fails without attaching.
int verifyTrail(const QString &path, const QString &anchorFile, QTextStream &out, QTextStream &err)
{
    QList<AuditSeal::Anchor> anchors;
    QString error;
    if (!anchorFile.isEmpty() && !AuditLog::readAnchors(anchorFile, &anchors, &error)) {
        err << "crvadmin: could not read the anchor file " << QDir::toNativeSeparators(anchorFile) << ": " << error
            << "\n";
        return 1;
    }
    fb::Attachment att;
    if (!sealedTrail(att, path, err)) return 1;
    AuditSeal::Report r;
    try {
        r = AuditSeal::verify(att, anchors);
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the audit trail: " << e.text().simplified() << "\n";
        return 1;
    }
    // Findings are printed first, then the redactions, which are listed but do not make the trail
    // fail.
    for (const AuditSeal::Finding &f : std::as_const(r.findings))
        out << describe(f) << "\n";
    // Explained: anonymising a record redacts its rows and leaves an entry saying so.
    for (const AuditSeal::Finding &f : std::as_const(r.redactions))
        out << describe(f) << "\n";
    if (!anchorFile.isEmpty() && anchors.isEmpty()) out << "The anchor file holds no seal\n";
    // Whole means no findings and, when an anchor file was named, that it held at least one seal;
    // an empty anchor file makes the trail count as not whole.
    const bool whole = r.findings.isEmpty() && (anchorFile.isEmpty() || !anchors.isEmpty());
    out << (whole ? "The audit trail is whole: " : "The audit trail is NOT whole: ") << r.sealedRows
        << " sealed rows as sealed up to number " << r.sealedUpTo << " in " << r.seals << " seals, " << r.unused
        << " numbers never committed, " << r.purged << " rows purged, " << r.redacted << " rows redacted; "
        << r.unsealed << " rows after the last seal are not checked yet";
    if (!anchorFile.isEmpty())
        out << "; " << r.anchored << " of " << anchors.size() << " seals of the anchor file match";
    out << "\n";
    return whole ? 0 : 1;
}

int sealTrail(const QString &path, const QString &anchorFile, QTextStream &out, QTextStream &err)
{
    // Refuses an anchor path that is the database file itself, before anything is attached or
    // sealed.
    if (!anchorFile.isEmpty() && OutputFile::sameFile(anchorFile, path))
        return usageError(err, QStringLiteral("--anchor names the database itself"));
    fb::Attachment att;
    if (!sealedTrail(att, path, err)) return 1;
    AuditSeal::Sealed s;
    try {
        s = AuditSeal::seal(att);
    } catch (const fb::Error &e) {
        err << "crvadmin: the audit trail was not sealed: " << e.text().simplified() << "\n";
        return 1;
    }
    // A count of new seals above zero means this call sealed something; otherwise only the
    // existing sealed number is reported.
    if (s.seals > 0)
        out << "Sealed the audit trail up to number " << s.sealedUpTo << " (seal " << s.lastSeal << "): " << s.rows
            << " rows, " << s.unused << " numbers never committed\n";
    else
        out << "Nothing new to seal: the audit trail is sealed up to number " << s.sealedUpTo << "\n";
    // Pending numbers are left out of this seal and are not an error.
    if (s.pending > 0)
        out << s.pending << " numbers after it belong to changes not settled yet; a later seal takes them\n";
    if (anchorFile.isEmpty()) return 0;
    // A last seal of 0 means the trail has no seal at all, so nothing is appended and the command
    // still succeeds.
    if (s.lastSeal == 0) {
        out << "No seal to keep in " << QDir::toNativeSeparators(anchorFile) << " yet\n";
        return 0;
    }
    QString error;
    // The anchor keeps the seal's number, the number it seals up to and its hash, which verify
    // later compares with the database.
    if (!AuditLog::appendAnchor(anchorFile, AuditSeal::Anchor{s.lastSeal, s.sealedUpTo, s.hash}, &error)) {
        err << "crvadmin: could not write " << QDir::toNativeSeparators(anchorFile) << ": " << error << "\n";
        return 1;
    }
    out << "Seal " << s.lastSeal << " is kept in " << QDir::toNativeSeparators(anchorFile) << "\n";
    return 0;
}

} // namespace

// Takes exactly one positional argument, the database path; any option is refused.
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
        // upgradeFile returns the version the file had, so a value equal to kSchemaVersion means
        // nothing needed changing.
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
    const bool seal = !arguments.isEmpty() && arguments.first() == QLatin1String("seal");
    // The mode word is dropped before the options are parsed, so "audit verify --db X" and "audit
    // --db X" parse the same way.
    const QStringList args = purge || verify || seal ? arguments.mid(1) : arguments;
    QHash<QString, QString> o;
    QStringList plain;
    QString error;
    // Each mode accepts only its own options: purge takes --before, verify and seal take --anchor,
    // and the export takes the filters and --csv.
    const QStringList known = purge    ? QStringList{"--db", "--before"}
                              : verify || seal ? QStringList{"--db", "--anchor"}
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

    // "--anchor=" passes takeOptions with an empty value, so it is refused here rather than
    // treated as no anchor.
    if (o.contains("--anchor") && o.value("--anchor").isEmpty())
        return usageError(err, QStringLiteral("--anchor needs a FILE"));
    if (verify)
        return verifyTrail(o.value("--db"), o.value("--anchor"), out, err);
    if (seal)
        return sealTrail(o.value("--db"), o.value("--anchor"), out, err);

    AuditLog::Filter f;
    if (o.contains("--from") && !parseDate(o.value("--from"), f.from))
        return usageError(err, QStringLiteral("--from needs a date as yyyy-mm-dd"));
    if (o.contains("--to") && !parseDate(o.value("--to"), f.to))
        return usageError(err, QStringLiteral("--to needs a date as yyyy-mm-dd"));
    // Table and user are compared upper-cased, while the key is used as typed.
    f.table = o.value("--table").toUpper();
    f.key = o.value("--key");
    f.user = o.value("--user").toUpper();
    const QString csv = o.value("--csv");
    if (csv.isEmpty())
        return usageError(err, QStringLiteral("audit needs --csv FILE"));
    // The CSV path is checked against the database and against any Firebird database before
    // attaching, so an export cannot write over one.
    if (OutputFile::sameFile(csv, o.value("--db")))
        return usageError(err, QStringLiteral("--csv names the database itself"));
    if (OutputFile::isFirebirdDatabase(csv))
        return usageError(err, QStringLiteral("--csv %1 is a Firebird database; name another file").arg(csv));
    fb::Attachment att;
    if (!attachRecords(att, o.value("--db"), err))
        return 1;
    int rows = 0;
    try {
        // A write failure comes back as an error Result, while a failure reading the trail is
        // thrown as fb::Error.
        const Result<int> written = AuditLog::writeCsv(att, f, csv);
        if (!written) {
            err << "crvadmin: could not write " << QDir::toNativeSeparators(csv) << ": " << written.error() << "\n";
            return 1;
        }
        rows = *written;
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the audit trail: " << e.text().simplified() << "\n";
        return 1;
    }
    out << "Wrote " << rows << " audit rows to " << QDir::toNativeSeparators(csv) << "\n";
    return 0;
}
