/*
 * Runs the competence command. Its options are read through readOptions, the records database is
 * attached, and a CompetenceMatrix for today's date is read, optionally narrowed to one
 * department, before the attachment is dropped. The matrix rows then go out either as CSV lines
 * under CompetenceMatrix::csvHeading or through writeTable with the same heading, followed by a
 * one-line summary from the matrix counts. Exit status is 0 when printed, 1 when the database
 * cannot be attached, lacks the skill requirements or cannot be read, and 2 from usageError for
 * command-line problems, an unknown department included.
 */
#include "CrvAdmin.h"

#include "data/AuditLog.h"
#include "data/Clock.h"
#include "data/CompetenceMatrix.h"
#include "data/DatabaseCreator.h"
#include "data/TaskQualification.h"
#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

} // namespace

// By the table rather than a version number, which a later release may give another meaning.
bool hasCompetence(fb::Attachment &att)
{
    return TaskQualification::available(att);
}

// Returns the process exit status; args are only the words after the command name, as runCrvAdmin
// passes them.
int competenceCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db;
    CompetenceMatrix::Filter filter;
    bool csv = false, hasDepartment = false;
    // --csv is a flag, while --db and --department take a value, either as the next word or after
    // an equals sign; a repeated valued option keeps its last value.
    const QString problem = readOptions(args, {QStringLiteral("--csv")},
                                        {QStringLiteral("--db"), QStringLiteral("--department")},
                                        [&](const QString &option, const QString &value) {
                                            if (option == QLatin1String("--csv")) {
                                                csv = true;
                                            } else if (option == QLatin1String("--db")) {
                                                db = value;
                                            } else {
                                                // A name of only blanks is refused here, which ends
                                                // option parsing with exit status 2; any other name
                                                // is stored untrimmed.
                                                if (value.trimmed().isEmpty())
                                                    return QStringLiteral("--department needs a name");
                                                filter.department = value;
                                                hasDepartment = true;
                                            }
                                            return QString();
                                        });
    if (!problem.isEmpty()) return usageError(err, problem);
    if (db.isEmpty()) return usageError(err, QStringLiteral("competence needs --db PATH"));

    fb::Attachment att;
    if (!attachRecords(att, db, err)) return 1;
    const QString shown = QDir::toNativeSeparators(QFileInfo(db).absoluteFilePath());
    CompetenceMatrix m;
    try {
        // Checked before anything is read, so an older database gets the upgrade hint instead of
        // failing inside the read.
        if (!hasCompetence(att)) {
            err << "crvadmin: " << shown << " has schema version " << DatabaseCreator::schemaVersion(att)
                << ", which lacks the skill requirements; run 'crvadmin upgrade " << shown << "' first\n";
            return 1;
        }
        // Checked only when --department was given; an unknown name returns 2, a command-line
        // problem, rather than 1.
        if (hasDepartment && !CompetenceMatrix::departmentExists(att, filter.department))
            return usageError(err, QStringLiteral("there is no department %1").arg(filter.department));
        m = CompetenceMatrix::read(att, filter, Clock::today());
    } catch (const fb::Error &e) {
        err << "crvadmin: could not read the skills of " << shown << ": " << e.text().simplified() << "\n";
        return 1;
    }
    // The matrix is already in memory, so the database is let go before any output is written.
    att.detach();

    const QList<QStringList> rows = m.csvRows();
    // CSV output is the heading and the rows only, with no counts line.
    if (csv) {
        out << AuditLog::csvLine(CompetenceMatrix::csvHeading());
        for (const QStringList &r : rows)
            out << AuditLog::csvLine(r);
        return 0;
    }
    writeTable(out, CompetenceMatrix::csvHeading(), rows);
    const CompetenceMatrix::Counts n = m.counts();
    // Only people is pluralised; for example, counts 1, 1, 0, 0, 2 print as "1 person, 1 fully
    // qualified, 0 expiring, 0 expired, 2 missing".
    out << n.people << (n.people == 1 ? " person" : " people") << ", " << n.fullyQualified << " fully qualified, "
        << n.expiring << " expiring, " << n.expired << " expired, " << n.missing << " missing\n";
    return 0;
}
