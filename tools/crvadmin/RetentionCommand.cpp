/*
 * Handles the retention command, which shows, changes or applies the retention rules of a records
 * database. Each --set KIND=YEARS is parsed into a map; when any are given, the map is written and
 * the stored rules are printed back. Without --set, the records past retention are listed as a
 * table or as CSV. With --apply they are anonymised and counted per kind. Conflicting option
 * combinations are refused before the database is opened. When listing or applying, the attachment
 * is detached before the tables are printed.
 */
#include "CrvAdmin.h"

#include "data/Anonymiser.h"
#include "data/AuditLog.h"
#include "data/Clock.h"
#include "data/DatabaseCreator.h"
#include "data/RetentionRules.h"
#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

// Comma-joined names of every known kind, for the message about an unknown kind.
QString kindNames()
{
    QStringList names;
    for (const RetentionRules::Kind &k : RetentionRules::kinds())
        names << k.kind;
    return names.join(QStringLiteral(", "));
}

// "KIND=YEARS", YEARS a whole number of years or "none" to remove the rule; empty when good.
QString parseRule(const QString &text, QMap<QString, int> &rules)
{
    // A result of 0 or less rejects both a missing '=' and an empty kind such as "=5".
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0) return QStringLiteral("--set needs KIND=YEARS, got %1").arg(text);
    const QString kind = text.left(eq).trimmed();
    const QString years = text.mid(eq + 1).trimmed();
    if (!RetentionRules::kind(kind))
        return QStringLiteral("there is no kind of record %1; kinds: %2").arg(kind, kindNames());
    if (years == QLatin1String("none")) {
        // "none" is stored as 0, which writeRules shows as none; a literal 0 is refused below, so
        // only "none" removes a rule.
        rules.insert(kind, 0);
        return {};
    }
    bool ok = false;
    const int n = years.toInt(&ok);
    if (!ok || n < 1 || n > RetentionRules::kMaxYears)
        return QStringLiteral("%1: years must be a whole number from 1 to %2, or none").arg(kind).arg(RetentionRules::kMaxYears);
    // Repeating --set for one kind keeps the last value, since insert replaces the map entry.
    rules.insert(kind, n);
    return {};
}

void writeRules(QTextStream &out, const QMap<QString, int> &rules)
{
    QList<QStringList> rows;
    for (const RetentionRules::Kind &k : RetentionRules::kinds()) {
        // Rows follow the order of kinds(), not of the map. A kind with no entry reads 0 and shows
        // as none.
        const int years = rules.value(k.kind);
        rows << QStringList{k.kind, years > 0 ? QString::number(years) : QStringLiteral("none"), k.dateCaption};
    }
    writeTable(out, {QStringLiteral("kind"), QStringLiteral("years"), QStringLiteral("from")}, rows);
}

// The records done are kept when one fails; the counts say how far it got.
int anonymiseDue(fb::Attachment &att, const QVector<RetentionRules::Due> &due, const QString &shown, QTextStream &out,
                 QTextStream &err)
{
    QMap<QString, int> done;
    QString failed;
    int next = 0;
    try {
        // The callback keeps the last index it was given. On failure, the records before that
        // index count as done and the one at it as the failing record.
        done = Anonymiser::anonymiseAll(att, due, [&next](int i, int) {
            next = i;
            return true;
        });
    } catch (const fb::Error &e) {
        failed = e.text().simplified();
    } catch (const std::exception &e) {
        failed = QString::fromLocal8Bit(e.what());
    }
    // After an exception, done was never assigned, so the counts are rebuilt from the kinds of
    // due[0..next). For example, kinds A, A, B, C with next 3 give A 2 and B 1, and the C record
    // is reported as the failure.
    if (!failed.isEmpty()) {
        for (int i = 0; i < next; ++i)
            ++done[due.at(i).kind];
    }
    // Detached before the table is written; the counts cover every kind, with 0 for kinds that had
    // nothing anonymised.
    att.detach();
    QList<QStringList> rows;
    int total = 0;
    for (const RetentionRules::Kind &k : RetentionRules::kinds()) {
        rows << QStringList{k.kind, QString::number(done.value(k.kind))};
        total += done.value(k.kind);
    }
    writeTable(out, {QStringLiteral("kind"), QStringLiteral("anonymised")}, rows);
    out << total << (total == 1 ? " record" : " records") << " anonymised\n";
    if (failed.isEmpty()) return 0;
    const RetentionRules::Due &d = due.at(next);
    err << "crvadmin: could not anonymise " << d.kind << " " << d.record << " of " << shown << ": " << failed << "\n";
    return 1;
}

} // namespace

int retentionCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db;
    QMap<QString, int> rules;
    bool csv = false;
    bool apply = false;
    const QString problem = readOptions(args, {QStringLiteral("--csv"), QStringLiteral("--apply")},
                                        {QStringLiteral("--db"), QStringLiteral("--set")},
                                        [&](const QString &option, const QString &value) {
                                            if (option == QLatin1String("--csv")) csv = true;
                                            else if (option == QLatin1String("--apply")) apply = true;
                                            else if (option == QLatin1String("--db")) db = value;
                                            else return parseRule(value, rules);
                                            return QString();
                                        });
    if (!problem.isEmpty()) return usageError(err, problem);
    if (db.isEmpty()) return usageError(err, QStringLiteral("retention needs --db PATH"));
    // --csv only shapes the listing of due records, so it cannot go with storing rules.
    if (csv && !rules.isEmpty()) return usageError(err, QStringLiteral("--csv lists records; it does not go with --set"));
    if (apply && (csv || !rules.isEmpty()))
        return usageError(err, QStringLiteral("--apply goes with neither --set nor --csv"));

    fb::Attachment att;
    if (!attachRecords(att, db, err)) return 1;
    const QString shown = QDir::toNativeSeparators(QFileInfo(db).absoluteFilePath());
    QVector<RetentionRules::Due> due;
    try {
        // Databases without the retention tables are sent to upgrade, and the message includes
        // their schema version.
        if (!RetentionRules::available(att)) {
            err << "crvadmin: " << shown << " has schema version " << DatabaseCreator::schemaVersion(att)
                << ", which lacks the retention rules; run 'crvadmin upgrade " << shown << "' first\n";
            return 1;
        }
        // The rules are read back after writing, so the table shows what is stored, including
        // kinds that were not set in this run.
        if (!rules.isEmpty()) {
            RetentionRules::write(att, rules);
            writeRules(out, RetentionRules::read(att));
            return 0;
        }
        // Due records are computed against Clock::today() in both the listing and --apply.
        due = RetentionRules::due(att, Clock::today());
        if (apply) return anonymiseDue(att, due, shown, out, err);
    } catch (const fb::Error &e) {
        // "store" is chosen whenever --set was given, even if the failure came while checking
        // availability.
        err << "crvadmin: could not " << (rules.isEmpty() ? "read" : "store") << " the retention rules of " << shown
            << ": " << e.text().simplified() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << "crvadmin: " << e.what() << "\n";
        return 1;
    }
    att.detach();

    QList<QStringList> rows;
    for (const RetentionRules::Due &d : due)
        rows << RetentionRules::csvRow(d);
    // CSV output is the heading line followed by one line per due record, with no count line; the
    // table form adds the count.
    if (csv) {
        out << AuditLog::csvLine(RetentionRules::csvHeading());
        for (const QStringList &r : rows)
            out << AuditLog::csvLine(r);
        return 0;
    }
    writeTable(out, RetentionRules::csvHeading(), rows);
    out << due.size() << (due.size() == 1 ? " record" : " records") << " past retention\n";
    return 0;
}
