/*
 * Holds the command-line front of the admin tool. runCrvAdmin takes the words after the program
 * name, answers help requests with the full usage text, and otherwise looks the first word up in a
 * fixed table of command functions, handing each the remaining words and the output and error
 * streams. The helpers the commands share live here too: readOptions walks the words once and
 * feeds each known option to a caller's lambda, usageError prints a message with a help hint and
 * yields exit status 2, and writeTable lines rows up in padded columns. The create command is
 * implemented here as well. Every function reports through its return value, which becomes the
 * process exit status.
 */
#include "CrvAdmin.h"

#include "data/DatabaseCreator.h"
#include "data/RecentDatabases.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The one usage text, printed whole for --help, -h or help as the first word, and for --help or -h
// anywhere after a known command. Its exit-status section matches the values returned in this
// file: 2 from usageError for a wrong command line, 1 when the work fails, 0 when done.
const char *const kHelp =
    "Usage: crvadmin create PATH [--demo] [--remember]\n"
    "       crvadmin report NAME --db PATH --out FILE.pdf [--filter \"FIELD = 'value'\"]\n"
    "                            [--record KEY] [--no-pictures]\n"
    "       crvadmin upgrade PATH\n"
    "       crvadmin audit --db PATH --csv FILE [--from DATE] [--to DATE] [--table TABLE]\n"
    "                      [--user USER] [--key KEY]\n"
    "       crvadmin audit purge --db PATH --before DATE\n"
    "       crvadmin audit seal --db PATH [--anchor FILE]\n"
    "       crvadmin audit verify --db PATH [--anchor FILE]\n"
    "       crvadmin export --db PATH --out FILE (--all | --ra N ...)\n"
    "       crvadmin import --db PATH --in FILE [--on-clash skip|rename]\n"
    "                            [--on-missing add|empty]\n"
    "       crvadmin due --db PATH [--within DAYS] [--csv] [--check]\n"
    "       crvadmin competence --db PATH [--department NAME] [--csv]\n"
    "       crvadmin retention --db PATH [--set KIND=YEARS ...] [--csv | --apply]\n"
    "       crvadmin sar --db PATH --person NAME --out FOLDER\n"
    "       crvadmin list NAME --db PATH --out FILE.csv [--filter \"FIELD = 'value'\"]\n"
    "                            [--raw]\n"
    "       crvadmin remind --db PATH [--password-file FILE] [--dry-run]\n"
    "       crvadmin remind --db PATH --set KEY=VALUE ...\n"
    "       crvadmin attachment add --db PATH --kind KIND --record KEY FILE ...\n"
    "       crvadmin attachment list --db PATH --kind KIND --record KEY\n"
    "       crvadmin attachment get --db PATH --kind KIND --record KEY ID --out FILE\n"
    "       crvadmin attachment remove --db PATH --kind KIND --record KEY ID\n"
    "       crvadmin --help | --version\n"
    "\n"
    "Administers Corvane records databases.\n"
    "\n"
    "Commands:\n"
    "  create PATH   Create a new database file at PATH through the embedded engine\n"
    "                (SQL dialect 3, default character set UTF8) with the whole\n"
    "                schema and no records; the program adds the organisation and\n"
    "                options rows when it first opens the database.\n"
    "                An existing file is never overwritten, and when a step fails\n"
    "                no part-made file is left behind.\n"
    "\n"
    "Options of create:\n"
    "  --demo        Fill the new database with a small set of sample records:\n"
    "                organisation, departments, locations, people and skills,\n"
    "                risk assessments, equipment and tests, an accident, first aid,\n"
    "                a case of disease, DSE assessments and actions.\n"
    "  --remember    Put PATH first in your recent-databases list, so that the\n"
    "                program opens it at its next start in local mode.\n"
    "\n"
    "  report NAME   Print the report NAME (ppReportActList, ppReportOrg, ...) of the\n"
    "                database PATH to a PDF file, without a window, and say how many\n"
    "                pages it has. A list report prints every row of its list, in\n"
    "                the list's order; a record report prints one record, then the\n"
    "                pictures kept with it, two to a page, and a list of its other\n"
    "                files. PATH is opened through the embedded engine, so no server\n"
    "                may hold it.\n"
    "\n"
    "Options of report:\n"
    "  --db PATH     The database file.\n"
    "  --out FILE    The PDF file to write. An existing file is replaced only by a\n"
    "                complete PDF; when writing fails it stays as it was.\n"
    "  --filter \"FIELD = 'value'\"\n"
    "                Print only the rows whose FIELD has (=) or has not (<>) the value,\n"
    "                as the list's filter does in the program.\n"
    "  --record KEY  For a record report: the record whose key (ORG_NAME for\n"
    "                ppReportOrg) is KEY; without it the first record.\n"
    "  --no-pictures For a record report: leave out the pages of the pictures\n"
    "                kept with the record. Its other files are listed either way.\n"
    "\n"
    "  upgrade PATH  Bring a database made by an earlier version of Corvane to the\n"
    "                current schema (today: add the audit trail and its checks, the\n"
    "                RIDDOR list, and the e-mail reminders' settings and record). A\n"
    "                database that is already current is left as it is.\n"
    "                The work is done on a copy beside PATH (PATH.upgrade-part),\n"
    "                which takes PATH's place only when complete: an upgrade\n"
    "                stopped at any moment leaves the old database as it was, and\n"
    "                running it again finishes it. The database must not be open\n"
    "                in the program or on a server, and its folder needs room for\n"
    "                the copy.\n"
    "\n"
    "  audit         Write the audit trail of the database PATH to a CSV file, oldest\n"
    "                change first: who changed which record, when, and each column's\n"
    "                old and new value. Rows are written while Log Database Changes\n"
    "                is on in the program's options.\n"
    "\n"
    "Options of audit:\n"
    "  --db PATH     The database file.\n"
    "  --csv FILE    The CSV file to write; replaced only by a complete file.\n"
    "  --from DATE, --to DATE\n"
    "                Only changes made on or after, on or before the day (yyyy-mm-dd).\n"
    "  --table TABLE, --user USER, --key KEY\n"
    "                Only changes to that table, by that user, of that record (the\n"
    "                record's key columns joined by \"|\").\n"
    "\n"
    "  audit purge   Remove the old rows of the audit trail. The removal is itself\n"
    "                written to the trail, with the database user and the account\n"
    "                that ran crvadmin.\n"
    "\n"
    "Options of audit purge:\n"
    "  --db PATH     The database file.\n"
    "  --before DATE Remove the rows written before this day (yyyy-mm-dd).\n"
    "\n"
    "  audit seal    Seal the audit trail: the rows written since the last seal, up\n"
    "                to the last number whose change has ended, are put under a new\n"
    "                seal, whose hash covers each row and the seal before it. A\n"
    "                number whose change was undone, failed or was cut off (a\n"
    "                program killed) is sealed as never committed. The program\n"
    "                seals when it closes; run this from a daily job as well.\n"
    "\n"
    "Options of audit seal:\n"
    "  --db PATH     The database file.\n"
    "  --anchor FILE Also add the newest seal's hash to FILE (made when missing),\n"
    "                kept where the database's owner cannot change it.\n"
    "\n"
    "  audit verify  Check the sealed audit trail: each seal against the rows it\n"
    "                sealed and the seal before it, each sealed row against its\n"
    "                digest. A sealed row removed (other than by a purge) or\n"
    "                changed, a broken seal, or a seal differing from the anchor\n"
    "                file is listed, and the exit status is 1. A sealed row\n"
    "                redacted when its record was anonymised is listed as redacted\n"
    "                by its entry, which explains it. Rows written after the last\n"
    "                seal are counted, not checked.\n"
    "\n"
    "Options of audit verify:\n"
    "  --db PATH     The database file.\n"
    "  --anchor FILE Also check every seal kept in FILE against the database's.\n"
    "\n"
    "  export        Write risk assessments of the database PATH, with their hazards,\n"
    "                people at risk, protective equipment and permits, to an\n"
    "                exchange file, as the program's export wizard does, printing\n"
    "                the wizard's summary lines and a final count. Dates are\n"
    "                written yyyy-mm-dd.\n"
    "\n"
    "Options of export:\n"
    "  --db PATH     The database file.\n"
    "  --out FILE    The exchange file to write. An existing file is replaced only\n"
    "                by a complete file.\n"
    "  --all         Every risk assessment, by number.\n"
    "  --ra N ...    These risk assessments, in this order.\n"
    "\n"
    "  import        Add the risk assessments of an exchange file to the database\n"
    "                PATH with new numbers, as the import wizard does, without asking\n"
    "                anything. The whole file is checked first: a file that is not an\n"
    "                exchange file, declares an external entity or holds a text too\n"
    "                long for its column is refused, naming the element and line,\n"
    "                and nothing is written. Each assessment is written whole or not\n"
    "                at all. Dates may be yyyy-mm-dd or, in older files, your short\n"
    "                date format.\n"
    "\n"
    "Options of import:\n"
    "  --db PATH     The database file.\n"
    "  --in FILE     The exchange file to read.\n"
    "  --on-clash skip|rename\n"
    "                An assessment whose name is taken is left out (skip, the\n"
    "                default; its number is used up all the same) or imported as\n"
    "                \"NAME - duplicate\" (rename).\n"
    "  --on-missing add|empty\n"
    "                A department, location or author the database lacks is added\n"
    "                (add, the default) or left empty (empty).\n"
    "\n"
    "  due           List every outstanding item of the database PATH: overdue\n"
    "                actions, risk assessments, equipment, DSE assessments and\n"
    "                skills as the program's outstanding lists show them, the\n"
    "                accidents to report under RIDDOR, and the skills required of a\n"
    "                person that are missing or expired (kind Competence), one line\n"
    "                each with its kind, record, due date, whether it is overdue and\n"
    "                why it is listed.\n"
    "\n"
    "Options of due:\n"
    "  --db PATH     The database file.\n"
    "  --within DAYS Only the items due within DAYS days from today, overdue ones\n"
    "                included; items outstanding whatever their date (a risk\n"
    "                assessment not completed, equipment that failed a test, an\n"
    "                item without a date) are always listed.\n"
    "  --csv         Write CSV: a heading line kind,record,due,overdue,reason,notify,\n"
    "                then one line per item; dates as yyyy-mm-dd; notify is\n"
    "                \"without delay\" for a RIDDOR accident the enforcing authority\n"
    "                must be told of at once, else empty.\n"
    "  --check       Exit with status 3 when any item listed is overdue.\n"
    "\n"
    "  competence    List who holds the skills required of them on the database\n"
    "                PATH today: one line per person and skill that is required of\n"
    "                the person (by appointment and department) or held, with the\n"
    "                columns person, appointment, department, skill, required (yes\n"
    "                or no), state (valid, expiring, expired, missing), qualified_on\n"
    "                and requalify_by, then a line of counts. Expiring means due for\n"
    "                re-qualification within the skills reminder period.\n"
    "\n"
    "Options of competence:\n"
    "  --db PATH     The database file.\n"
    "  --department NAME\n"
    "                Only the people of the department NAME.\n"
    "  --csv         Write CSV with the heading line and no counts; dates as\n"
    "                yyyy-mm-dd.\n"
    "\n"
    "  retention     List the records of the database PATH kept past their retention\n"
    "                rule: one line per record with its kind, record (number, or a\n"
    "                person's name), date and retained_until (the date plus the\n"
    "                rule's years), then a count. Years count from the incident date\n"
    "                (accident, first-aid), the doctor's statement date (disease),\n"
    "                the assessment date (dse-assessment) and the date a person was\n"
    "                marked as left (person). A kind without a rule is kept for\n"
    "                ever; a new database has no rule.\n"
    "\n"
    "Options of retention:\n"
    "  --db PATH     The database file.\n"
    "  --set KIND=YEARS\n"
    "                Store the rule for KIND (accident, first-aid, disease,\n"
    "                dse-assessment, person): YEARS from 1 to 200, or none to remove\n"
    "                it; may be given several times, all stored together. Prints\n"
    "                the rules instead of the records.\n"
    "  --csv         Write CSV: a heading line kind,record,date,retained_until, then\n"
    "                one line per record, and no count; dates as yyyy-mm-dd.\n"
    "  --apply       Anonymise the records past retention, one transaction each,\n"
    "                and print how many of each kind. Names, addresses and other\n"
    "                personal details become [anonymised], files kept with them are\n"
    "                removed and their audit rows redacted; dates, categories and\n"
    "                counts stay. A person is renamed Former employee N. SUPERVISOR\n"
    "                only.\n"
    "\n"
    "  sar           Write the subject access pack of one person of the database\n"
    "                PATH into a new or empty folder: subject-access.pdf (a cover\n"
    "                listing every record that names the person, then each record's\n"
    "                own report), one CSV file per kind of record with the rows that\n"
    "                name the person, mentions-to-review.csv with the other records\n"
    "                whose free text names the person's surname, to be reviewed\n"
    "                before sending, and the files kept with the records found in\n"
    "                attachments/. Prints the files written and the counts. When a\n"
    "                step fails, the files already written are removed again.\n"
    "\n"
    "Options of sar:\n"
    "  --db PATH     The database file.\n"
    "  --person NAME The person's name as stored (forename, middle name and\n"
    "                surname), or with its runs of blanks as one.\n"
    "  --out FOLDER  The folder to write; made when missing, refused when not\n"
    "                empty.\n"
    "\n"
    "  list NAME     Write the list NAME of the database PATH to a CSV file without a\n"
    "                window, as Export List does in the program: a heading line,\n"
    "                then one line per row in the list's order. Every column the\n"
    "                list offers is written, headed by its label. NAME is the\n"
    "                list's dataset name, one of:\n"
    "                  pFIBDataSetOrg, pFIBDataSetDepartment, pFIBDataSetLocation,\n"
    "                  pFIBDataSetPerson, pFIBDataSetEqpt, pFIBDataSetRA,\n"
    "                  pFIBDataSetAction, pFIBDataSetAR, pFIBDataSetCOD,\n"
    "                  pFIBDataSetFA, pFIBDataSetDSEAss, pFIBDataSetEqptTest,\n"
    "                  pFIBDataSetOutActions, pFIBDataSetOutRA, pFIBDataSetOutDSE,\n"
    "                  pFIBDataSetOutEqpt, pFIBDataSetOutPer, pFIBDataSetOutRIDDOR\n"
    "                The file is UTF-8 with a byte-order mark; dates are written\n"
    "                yyyy-mm-dd, times hh:mm:ss, numbers without grouping. A text\n"
    "                value starting with =, +, -, @, a tab or a carriage return is\n"
    "                written with a leading apostrophe, so that a spreadsheet does\n"
    "                not run it as a formula.\n"
    "\n"
    "Options of list:\n"
    "  --db PATH     The database file.\n"
    "  --out FILE    The CSV file to write; replaced only by a complete file.\n"
    "  --filter \"FIELD = 'value'\"\n"
    "                Write only the rows whose FIELD has (=) or has not (<>) the\n"
    "                value, compared as text (dates as yyyy-mm-dd), as the list's\n"
    "                filter does in the program. FIELD must be a field of the list.\n"
    "  --raw         Write every value exactly as stored, without the apostrophe:\n"
    "                for programs, not spreadsheets.\n"
    "\n"
    "  remind        Mail each recipient one digest of what is due, as plain text:\n"
    "                an action's owner their actions overdue or due within the\n"
    "                lead time; the officer the risk assessment reviews, equipment\n"
    "                tests, DSE re-assessments, re-qualifications and RIDDOR\n"
    "                deadlines (at once when to be notified without delay, 3 days\n"
    "                and 1 day before, every run once overdue) and who has no\n"
    "                e-mail address; a person their re-qualifications; a\n"
    "                department's manager the actions overdue longer than\n"
    "                escalate-after. Mails carry numbers, kinds, titles and dates,\n"
    "                never health details or an injured person's name. Every send\n"
    "                is on record (Maintain > Reminders Sent, and the audit trail);\n"
    "                a recipient mailed within the frequency is not mailed again,\n"
    "                and a failed send is tried again by the next run.\n"
    "\n"
    "Options of remind:\n"
    "  --db PATH     The database file, or a database on a Firebird server\n"
    "                (HOST:PATH or HOST/PORT:PATH), logged in as ISC_USER with\n"
    "                ISC_PASSWORD from the environment and the role SUPERVISOR.\n"
    "  --set KEY=VALUE\n"
    "                Store a setting in the database instead of sending; may be\n"
    "                given several times. Keys: server, port, security (none,\n"
    "                starttls, tls), user, from, officer (addresses separated by\n"
    "                commas; empty: the central e-mail address of the options),\n"
    "                ca-file (a private certificate authority), lead-days (DAYS\n"
    "                for all kinds, or KIND:DAYS,... with KIND actions, reviews,\n"
    "                tests, dse, requalifications; default 14), escalate-after\n"
    "                (days overdue, default 7), frequency (daily, or weekly:DAY\n"
    "                such as weekly:monday).\n"
    "  --password-file FILE\n"
    "                The mail server's password, on the first line of FILE, which\n"
    "                must belong to you and have mode 600. Without it the password\n"
    "                comes from CORVANE_SMTP_PASSWORD, else from\n"
    "                ~/.config/corvane/smtp-password; it is never stored in the\n"
    "                database.\n"
    "  --dry-run     Print what would be sent to whom, send and record nothing.\n"
    "\n"
    "  attachment    The photos and documents kept with one record: add files to it\n"
    "                (each checked against the options' size limit, 25 MB unless\n"
    "                changed, read twice and its SHA-256 compared, so a file\n"
    "                changing meanwhile is refused), list its\n"
    "                files (id, name, media type, size in bytes, SHA-256), get one\n"
    "                file's exact bytes, or remove one. Attachments stay out of the\n"
    "                exchange files of export and import.\n"
    "\n"
    "Options of attachment:\n"
    "  --db PATH     The database file.\n"
    "  --kind KIND   The kind of record: accident, injured-person, first-aid,\n"
    "                disease, risk-assessment, hazard, dse-assessment, equipment,\n"
    "                equipment-test, action, person, location (or its table's name).\n"
    "  --record KEY  The record's number or name; an injured person is\n"
    "                ACCIDENT|PERSON, a hazard RA|HAZARD.\n"
    "  --out FILE    For get: the file to write, replaced only by a complete one.\n"
    "\n"
    "  -h, --help    Show this help.\n"
    "  -v, --version Show the version.\n"
    "\n"
    "Who can alter the audit trail: no user of the program, whatever the role,\n"
    "can change or remove audit rows, or stop the logging except by switching\n"
    "Log Database Changes off in the options (SUPERVISOR only; the switch itself\n"
    "is logged). A SUPERVISOR can purge old rows; the purge is logged. The\n"
    "database owner (SYSDBA), and anyone who can copy the database file, can\n"
    "alter anything in it. What audit verify proves: every row under a seal is\n"
    "there as it was sealed, unless a purge removed it (a purge removes every row\n"
    "written before its day, and logs itself); every seal matches the rows it\n"
    "sealed and the seal before it. Without --anchor this holds for the seals\n"
    "the database now holds: its owner can remove the newest seals with their\n"
    "rows, or make all seals again after altering rows. With --anchor, every\n"
    "seal kept in the anchor file must be in the database unchanged, so no row\n"
    "up to the newest seal kept there is removed or changed unnoticed, by\n"
    "anyone. What it cannot prove: anything about rows written after the last\n"
    "seal (a row removed before it is sealed is sealed as never committed);\n"
    "anything about seals newer than the anchor file's when the owner also\n"
    "removed or remade those seals; that a change was logged at all while\n"
    "logging was off.\n"
    "\n"
    "Files written (--out of report, export, list and attachment get, --csv FILE of\n"
    "audit): a file is replaced only by a complete one, written beside it first;\n"
    "when writing fails the old file stays as it was. A device or pipe\n"
    "(/dev/stdout) is written directly. The database the command reads is refused\n"
    "as the file to write, however it is named (a link, \"..\", a hard link), and\n"
    "so is any other Firebird database. What a command writes to standard output\n"
    "is checked too.\n"
    "\n"
    "Exit status: 0 done, 1 the work failed (database not created, opened or\n"
    "upgraded, no such record or person, PDF, CSV, exchange file or subject\n"
    "access pack not written, recent-databases list not written, standard output\n"
    "not written, audit rows not removed, audit trail not sealed or not whole, an\n"
    "assessment or a part of one skipped or not imported, a reminder not sent or\n"
    "not put on record), 2 wrong command line (also an unknown report or list\n"
    "name, filter field, department or assessment number, a filter not written\n"
    "FIELD = 'value', a date not written yyyy-mm-dd, --out, --csv or --anchor\n"
    "naming the database or another Firebird database, a folder for sar that is\n"
    "not empty, or an import file that is refused), 3 due --check listed\n"
    "an overdue item, 130 stopped by SIGINT, 143 stopped by SIGTERM (what was\n"
    "saved before the signal stays saved).\n";

// Parses its words by hand instead of through readOptions, so --demo and --remember count in any
// order and may repeat, and exactly one other word is the path. For example, "x.fdb --demo"
// creates x.fdb with samples, "--demo=yes" is an unknown option, and "a.fdb b.fdb" is refused,
// naming b.fdb.
int create(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString path;
    bool demo = false;
    bool remember = false;
    for (const auto &a : args) {
        // Words are matched exactly. Any other word starting with -- is refused before it could
        // become the path, while a single-dash word is taken as the path.
        if (a == QLatin1String("--demo"))
            demo = true;
        else if (a == QLatin1String("--remember"))
            remember = true;
        else if (a.startsWith(QLatin1String("--")))
            return usageError(err, QStringLiteral("unknown option %1").arg(a));
        else if (path.isEmpty())
            path = a;
        else
            return usageError(err, QStringLiteral("create takes one PATH, got also %1").arg(a));
    }
    // Reached when only flags were given or there were no words at all.
    if (path.isEmpty())
        return usageError(err, QStringLiteral("create needs the PATH of the new database"));

    // Made absolute against the current directory once, so the file created, the message and the
    // entry in the recent-databases list all name the same file.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    try {
        DatabaseCreator::createFile(absolute, demo);
    } catch (const DatabaseCreator::Failure &f) {
        // Failure's what() text is the whole message; it is a char string, so it is decoded from
        // the local 8-bit encoding.
        err << "crvadmin: " << QString::fromLocal8Bit(f.what()) << "\n";
        return 1;
    }
    // Creation is reported before the list is touched, so a later failure to save the list still
    // leaves this line printed and the database in place.
    out << "Created " << QDir::toNativeSeparators(absolute) << (demo ? " with sample records" : "") << "\n";
    if (remember) {
        RecentDatabases recent;
        recent.load();
        // The native-separator form goes into the list, the same form printed above.
        recent.add(QDir::toNativeSeparators(absolute));
        QString why;
        // save fills why with its reason when it returns false, and that reason is shown as given.
        if (!recent.save(&why)) {
            err << "crvadmin: the database was created, but the recent-databases list was not changed: " << why
                << "\n";
            // Exit status 1 even though the database now exists; only the list step failed.
            return 1;
        }
        // Printed only after save succeeded.
        out << "It is now first in the recent-databases list.\n";
    }
    return 0;
}

} // namespace

// Prints the message with a hint toward the help text and returns 2, the exit status for a wrong
// command line; the callers in this file return that value straight away.
int usageError(QTextStream &err, const QString &message)
{
    // Both lines go to the error stream, never to out, so a command's normal output stays free of
    // them.
    err << "crvadmin: " << message << "\n"
        << "Try 'crvadmin --help'.\n";
    return 2;
}


namespace {
// "--name=value": leaves "--name" in option and the value in value; false for anything else.
bool splitInlineValue(QString &option, QString &value)
{
    // indexOf finds the first "=", so "--filter=F = 'v'" splits into --filter and "F = 'v'"; eq <=
    // 0 covers a word with no "=" at all (-1).
    const int eq = option.indexOf(u'=');
    if (!option.startsWith(QLatin1String("--")) || eq <= 0)
        return false;
    // option is rewritten only after both checks pass, so a false return leaves it as given;
    // "--db=" still splits, with an empty value.
    value = option.mid(eq + 1);
    option = option.left(eq);
    return true;
}
} // namespace

// Walks args once from the left, passing each option the caller knows to take in the order given,
// and returns the first problem found, or an empty string when all were taken. Effects of take for
// earlier options stay in place when a later word fails. With positional null, any word that is
// not an option is an error; otherwise such words, and every word after a lone "--", are collected
// there in order.
QString readOptions(const QStringList &args, const QStringList &flags, const QStringList &valued,
                    const OptionTaker &take, QStringList *positional)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        // When the word had "=value", a becomes the bare option name, so both lookups below and
        // the messages use the name alone; "--foo=1" is reported as unknown option --foo.
        const bool inlineValue = splitInlineValue(a, value);
        QString problem;
        // A flag given a value is not a flag: "--csv=yes" matches neither list once split and ends
        // as unknown option --csv.
        if (flags.contains(a) && !inlineValue) {
            problem = take(a, QString());
        } else if (valued.contains(a)) {
            // Without "=value" the next word is taken whatever it looks like, so "--db --csv" sets
            // db to "--csv".
            if (!inlineValue) {
                // i + 1 >= size means the option was the last word, with nothing left to be its
                // value.
                if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(a);
                // ++i consumes the value word, so the loop does not look at it again.
                value = args.at(++i);
            }
            problem = take(a, value);
        } else if (positional && a == QLatin1String("--")) {
            *positional << args.mid(i + 1);
            // The words after "--" were appended as they are, including any starting with --, so
            // none of them is read as an option.
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(a);
        } else if (positional) {
            *positional << args.at(i);
        } else {
            // Reached only when the caller takes no positional words.
            return QStringLiteral("unexpected argument %1").arg(a);
        }
        // take returns an empty string to accept; anything else is passed up unchanged as the
        // usage message.
        if (!problem.isEmpty()) return problem;
    }
    // Reached when every word was accepted, including when args is empty.
    return QString();
}

// Pads each cell to its column's widest text, counted by QString::size, plus two spaces, with the
// heading included. width has one entry per heading cell, so every row must have no more cells
// than the heading. For example, heading {a, bb} and one row {xyz, q} give widths 3 and 2 and the
// lines "a    bb" and "xyz  q".
void writeTable(QTextStream &out, const QStringList &heading, const QList<QStringList> &rows)
{
    QList<int> width;
    // Widths start at the heading lengths, so a column is never narrower than its heading, even
    // with no rows.
    for (const QString &h : heading)
        width << int(h.size());
    for (const QStringList &r : rows)
        for (int c = 0; c < r.size(); ++c)
            width[c] = std::max(width[c], int(r.at(c).size()));
    // The last cell is never padded, and trimmed() drops blanks left at the end when trailing
    // cells are empty, as well as leading ones when the first cell is empty.
    auto line = [&](const QStringList &r) {
        QString text;
        for (int c = 0; c < r.size(); ++c)
            text += c + 1 < r.size() ? r.at(c).leftJustified(width[c] + 2) : r.at(c);
        out << text.trimmed() << "\n";
    };
    // The heading goes through the same lambda, so it lines up with the rows.
    line(heading);
    for (const QStringList &r : rows)
        line(r);
}

// Returns the exit status for the whole program. Help is answered before the table is searched. An
// empty argument list, or a first word that matches no command name, is a usage error (2).
int runCrvAdmin(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    // Only the first word picks the command; the rest is left for the command to parse.
    const QString command = arguments.first();
    // "help" without dashes is accepted too, but only as the first word.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        out << kHelp;
        return 0;
    }
    // Pairs the word a user types with the function that runs it; every command function takes the
    // remaining words and both streams and returns the exit status.
    struct Command
    {
        const char *name;
        int (*run)(const QStringList &, QTextStream &, QTextStream &);
    };
    // Built once and searched from the top. Names are compared exactly, so "Create" or a prefix
    // such as "comp" is an unknown command.
    static const Command commands[] = {{"create", create},
                                       {"report", reportCommand},
                                       {"export", exportCommand},
                                       {"import", importCommand},
                                       {"upgrade", upgradeCommand},
                                       {"audit", auditCommand},
                                       {"due", dueCommand},
                                       {"competence", competenceCommand},
                                       {"retention", retentionCommand},
                                       {"sar", sarCommand},
                                       {"list", listCommand},
                                       {"attachment", attachmentCommand},
                                       {"remind", remindCommand}};
    for (const Command &c : commands) {
        if (command != QLatin1String(c.name))
            continue;
        // The command name is dropped, so each command sees only its own words.
        const QStringList rest = arguments.mid(1);
        // Looked for in every later word, before the command's own parsing. Even "--db --help"
        // therefore prints the help instead of naming a database "--help", and nothing is opened
        // or written.
        if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
            // The same full text as the top-level help.
            out << kHelp;
            return 0;
        }
        return c.run(rest, out, err);
    }
    // Any first word other than a command name or a help request ends here.
    return usageError(err, QStringLiteral("unknown command %1").arg(command));
}
