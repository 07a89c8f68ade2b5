// "crvadmin export" and "crvadmin import": the export/import wizard's work without a window.
// The import never asks: name clashes and missing values are settled by the command line.
#include "CrvAdmin.h"

#include "data/OutputFile.h"
#include "data/ReadOnlyDatabase.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/ExchangeReader.h"
#include "fb/Error.h"
#include "wizards/ExchangeExport.h"
#include "wizards/ExchangeHost.h"
#include "wizards/ExchangeImport.h"
#include "wizards/TdmDM.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <unistd.h>

namespace {

// The database through the embedded engine, with the data module on it.
struct Session
{
    // Attached first and detached last, because dm works on its raw handle.
    fb::Attachment owner;
    std::unique_ptr<TdmDM> dm;

    // Attaches, puts the data module on the same connection, and reads one RISK_ASSESSMENT row. A
    // file that lacks that table therefore fails here, with the engine's message, rather than
    // later.
    bool open(const QString &path, QTextStream &err)
    {
        try {
            owner.attach(QFileInfo(path).absoluteFilePath(),
                         fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
            dm = std::make_unique<TdmDM>();
            dm->Attach(owner.raw());
            dm->rows(QStringLiteral("select first 1 RA_NBR from RISK_ASSESSMENT"));
        } catch (const fb::Error &e) {
            const QString readOnly = readOnlyDatabaseText(e);
            err << "crvadmin: cannot open " << QDir::toNativeSeparators(path) << ": "
                << (readOnly.isEmpty() ? e.text() : readOnly) << "\n";
            return false;
        }
        return true;
    }
    // The data module is released before the detach it depends on. owner.raw() is null when the
    // attach never succeeded, and then nothing is detached.
    ~Session()
    {
        dm.reset();
        if (owner.raw())
            owner.detach();
    }
};

// Summary lines on standard output; progress on a terminal only, overwritten in place.
class TerminalHost : public ExchangeHost
{
public:
    // m_tty is fixed at construction from whether stderr is a terminal, and all progress output
    // depends on it.
    TerminalHost(QTextStream &out, QTextStream &err, bool rename, bool add, TdmDM &dm)
        : m_out(out), m_err(err), m_rename(rename), m_add(add), m_dm(dm), m_tty(isatty(STDERR_FILENO) == 1)
    {
    }
    // Clears the progress line it left, so the shell prompt or the next message starts on a clean
    // line.
    ~TerminalHost() override
    {
        if (m_tty && m_shown)
            m_err << "\r\033[K" << Qt::flush;
    }
    void summary(const QString &line) override { m_out << line << "\n"; }
    void progress(int done, int total) override
    {
        // Each assessment's lines as soon as it is committed, also into a pipe.
        m_out.flush();
        // Off a terminal nothing goes to err, so a redirected stderr holds only messages.
        if (!m_tty)
            return;
        m_shown = true;
        // A carriage return with no newline rewrites the same line, so "3 of 10" is replaced by "4
        // of 10".
        m_err << "\r" << done << " of " << total << Qt::flush;
    }
    bool renameClash(const QString &name, QString *newName) override
    {
        // Returning false declines a new name, which is what --on-clash skip asks for.
        if (!m_rename)
            return false;
        // As the wizard proposes, then numbered until the name is free.
        for (int i = 1; i < 1000; ++i) {
            const QString suffix = i == 1 ? QStringLiteral(" - duplicate") : QStringLiteral(" - duplicate %1").arg(i);
            // The name is cut so that name plus suffix stays within 80 characters. An 85-character
            // name keeps its first 68 characters before " - duplicate" (12).
            const QString candidate = name.left(80 - suffix.size()) + suffix;
            // A candidate is taken once qRANameCheck reports false for it. The second try is " -
            // duplicate 2", and after 999 tries the method gives up.
            if (!m_dm.qRANameCheck(candidate)) {
                *newName = candidate;
                return true;
            }
        }
        return false;
    }
    QString resolveMissing(const Missing &m) override
    {
        // An empty result leaves the value unresolved; with --on-missing empty that holds for
        // every kind.
        if (!m_add)
            return QString();
        switch (m.kind) {
        case Missing::Department:
            return m_dm.DepartmentAdd(m.value) ? m.value : QString();
        case Missing::Location:
            return m_dm.LocationAdd(m.value, m.forename) ? m.value : QString();
        default: {
            // A person with no name parts is not added.
            if (m.forename.isEmpty() && m.middleName.isEmpty() && m.surname.isEmpty())
                return QString();
            // Any gender other than exactly "Female" is stored as "Male".
            const QString gender = m.gender == QLatin1String("Female") ? m.gender : QStringLiteral("Male");
            if (!m_dm.AuthorAdd(m.surname, m.middleName, m.forename, m.value, gender))
                return QString();
            // Returned as the forename, middle name and surname joined by single spaces.
            return m.forename + QLatin1Char(' ') + m.middleName + QLatin1Char(' ') + m.surname;
        }
        }
    }

private:
    QTextStream &m_out;
    QTextStream &m_err;
    bool m_rename, m_add;
    TdmDM &m_dm;
    bool m_tty;
    bool m_shown = false;
};

// "--name value" pairs; false when a value is missing.
bool takeValue(const QStringList &args, int &i, QString *value)
{
    // A following argument that starts with "--" is taken as the next option, not a value. So
    // "--db --out x" reports --db as missing its value.
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
        return false;
    *value = args.at(++i);
    return true;
}

} // namespace

int exportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString db, file;
    bool all = false;
    QVector<int> numbers;
    // Options may come in any order. Only exact spellings match; the "--name=value" form is not
    // accepted.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--db")) {
            if (!takeValue(args, i, &db))
                return usageError(err, QStringLiteral("--db needs the database PATH"));
        } else if (a == QLatin1String("--out")) {
            if (!takeValue(args, i, &file))
                return usageError(err, QStringLiteral("--out needs the FILE to write"));
        } else if (a == QLatin1String("--all")) {
            all = true;
        } else if (a == QLatin1String("--ra")) {
            const int before = numbers.size();
            // --ra gathers every following argument up to the next option: "--ra 3 7 --out f"
            // gives 3 and 7, and repeating --ra adds more numbers.
            while (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--"))) {
                bool ok = false;
                const int n = args.at(++i).toInt(&ok);
                if (!ok || n <= 0)
                    return usageError(err, QStringLiteral("--ra takes assessment numbers, not %1").arg(args.at(i)));
                numbers.append(n);
            }
            if (numbers.size() == before)
                return usageError(err, QStringLiteral("--ra needs an assessment number"));
        } else {
            return usageError(err, QStringLiteral("unknown option %1").arg(a));
        }
    }
    if (db.isEmpty())
        return usageError(err, QStringLiteral("export needs --db PATH"));
    if (file.trimmed().isEmpty())
        return usageError(err, QStringLiteral("export needs --out FILE"));
    // True when both --all and --ra were given, or when neither was; both cases are refused.
    if (all == !numbers.isEmpty())
        return usageError(err, QStringLiteral("export needs either --all or --ra N ..."));
    // These checks run before the database is opened, so a bad --out never attaches it.
    if (OutputFile::sameFile(file, db))
        return usageError(err, QStringLiteral("--out names the database itself"));
    if (OutputFile::isFirebirdDatabase(file))
        return usageError(err, QStringLiteral("--out %1 is a Firebird database; name another file").arg(file));

    Session s;
    if (!s.open(db, err))
        return 1;
    try {
        QVector<int> known;
        // The first column of each exported record is its assessment number, and --all exports
        // exactly these.
        for (const TdmDM::Row &r : s.dm->qExportRecords())
            known.append(r.value(0).toInt());
        if (all)
            numbers = known;
        for (int n : numbers) {
            // An unknown number is a usage error with status 2, even though it is found only after
            // attaching.
            if (!known.contains(n))
                return usageError(err, QStringLiteral("there is no risk assessment %1").arg(n));
        }
    } catch (const fb::Error &e) {
        err << "crvadmin: " << e.text() << "\n";
        return 1;
    }
    // Export never renames clashes or resolves missing values, so both are off.
    TerminalHost host(out, err, false, false, *s.dm);
    ExchangeExport run(*s.dm, host);
    if (const Result<> written = run.XMLCreate(numbers, file); !written) {
        // Summary lines already written reach stdout before the failure message.
        out.flush();
        err << "crvadmin: the export failed: " << written.error() << "\n";
        return 1;
    }
    out << "Export complete: " << numbers.size() << " risk assessment" << (numbers.size() == 1 ? "" : "s")
        << " written to " << QDir::toNativeSeparators(file) << "\n";
    return 0;
}

int importCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // By default, name clashes are skipped and missing departments, locations and people are
    // added.
    QString db, file, clash = QStringLiteral("skip"), missing = QStringLiteral("add");
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString *target = a == QLatin1String("--db")          ? &db
                          : a == QLatin1String("--in")        ? &file
                          : a == QLatin1String("--on-clash")   ? &clash
                          : a == QLatin1String("--on-missing") ? &missing
                                                               : nullptr;
        // Every import option needs a value, and any other argument is refused.
        if (!target)
            return usageError(err, QStringLiteral("unknown option %1").arg(a));
        if (!takeValue(args, i, target))
            return usageError(err, QStringLiteral("%1 needs a value").arg(a));
    }
    if (db.isEmpty())
        return usageError(err, QStringLiteral("import needs --db PATH"));
    if (file.isEmpty())
        return usageError(err, QStringLiteral("import needs --in FILE"));
    if (clash != QLatin1String("skip") && clash != QLatin1String("rename"))
        return usageError(err, QStringLiteral("--on-clash takes skip or rename, not %1").arg(clash));
    if (missing != QLatin1String("add") && missing != QLatin1String("empty"))
        return usageError(err, QStringLiteral("--on-missing takes add or empty, not %1").arg(missing));

    Session s;
    if (!s.open(db, err))
        return 1;
    // The whole file is checked, against this database's columns too, before anything is written:
    // a refused file changes nothing.
    ExchangeReader reader(file, ExchangeColumns::limits(s.dm->pFIBDatabase));
    // The command line's choices go to the host, which answers the importer's questions in place
    // of the wizard's dialogs.
    TerminalHost host(out, err, clash == QLatin1String("rename"), missing == QLatin1String("add"), *s.dm);
    ExchangeImport run(*s.dm, host);
    const ExchangeImport::Counts c = run.XMLLoad(reader);
    // A file that fails the check gives status 2, like a wrong command line, and no summary is
    // printed.
    if (!c.loaded) {
        err << "crvadmin: " << QDir::toNativeSeparators(file) << " cannot be imported: " << c.error << "\n";
        return 2;
    }
    out << "Import complete: " << c.imported << " of " << c.total << " risk assessments imported, " << c.skipped
        << " skipped, " << c.failed << " failed";
    if (c.partsFailed > 0)
        out << ", " << c.partsFailed << " hazard, people at risk, PPE or permit lines failed";
    out << "\n";
    // An error after loading means the file changed during the import. The summary above still
    // reports what was done, and the status is 1.
    if (!c.error.isEmpty()) {
        out.flush();
        err << "crvadmin: " << QDir::toNativeSeparators(file) << " changed while it was imported: " << c.error << "\n";
        return 1;
    }
    // Otherwise the status follows whether Counts calls the run complete.
    return c.complete() ? 0 : 1;
}
