// What the commands that read through the data module share: its messages on stderr, the
// attachment as local mode makes it, a list's filter from the command line.
#include "CrvAdmin.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/OutputFile.h"
#include "data/ReadOnlyDatabase.h"
#include "data/TDMod.h"
#include "fb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Reads the arguments once. An option's value may be inline or the next argument. An inline value
// is split at the first '=', so "--filter=DEPT = 'Sales'" gives "DEPT = 'Sales'". A next argument
// is taken even when it begins with "--".
QString parseListOptions(const QStringList &args, const QString &command, const QString &suffix, bool takesRecord,
                         ListOptions &o)
{
    for (int i = 0; i < args.size(); ++i) {
        QString a = args.at(i);
        QString value;
        const bool inlineValue = a.startsWith(QLatin1String("--")) && a.contains(u'=');
        if (inlineValue) {
            value = a.mid(a.indexOf(u'=') + 1);
            a = a.left(a.indexOf(u'='));
        }
        QString *target = nullptr;
        if (a == QLatin1String("--db")) {
            target = &o.db;
        } else if (a == QLatin1String("--out")) {
            target = &o.out;
        } else if (a == QLatin1String("--filter")) {
            target = &o.filter;
            o.hasFilter = true;
        } else if (a == QLatin1String("--record") && takesRecord) {
            target = &o.record;
            o.hasRecord = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("unknown option %1").arg(a);
        }
        // Any argument that is not a known option is the NAME, including a single-dash word or a
        // word with '=' that lacks the leading "--". A second such argument is refused.
        if (!target) {
            if (!o.name.isEmpty()) return QStringLiteral("%1 takes one NAME, got also %2").arg(command, a);
            o.name = a;
            continue;
        }
        if (!inlineValue) {
            // The option is the last argument, so it has no value: "list X --db" stops here.
            if (i + 1 >= args.size()) return QStringLiteral("%1 needs a value").arg(a);
            value = args.at(++i);
        }
        *target = value;
    }
    // The required parts are checked only after every argument is read, so their order on the line
    // does not matter. NAME is reported before --db, and --db before --out.
    if (o.name.isEmpty()) return QStringLiteral("%1 needs the NAME of a %1").arg(command);
    if (o.db.isEmpty()) return QStringLiteral("%1 needs --db PATH").arg(command);
    if (o.out.isEmpty()) return QStringLiteral("%1 needs --out FILE.%2").arg(command, suffix);
    return {};
}

int checkPaths(ListOptions &o, const QString &suffix, QTextStream &err)
{
    // The user's own spelling of --out is kept for the messages, while o.out becomes absolute for
    // the checks and for the caller.
    const QString given = o.out;
    o.db = QFileInfo(o.db).absoluteFilePath();
    o.out = QFileInfo(o.out).absoluteFilePath();
    // The database is checked before the output, so a missing database gives status 1 even when
    // --out is also wrong.
    if (!QFileInfo(o.db).isFile()) {
        err << "crvadmin: no database file at " << QDir::toNativeSeparators(o.db) << "\n";
        return 1;
    }
    if (OutputFile::sameFile(o.db, o.out)) {
        err << "crvadmin: --out " << QDir::toNativeSeparators(given)
            << " is the database itself; name another file for the " << suffix.toUpper() << "\n"
            << "Try 'crvadmin --help'.\n";
        return 2;
    }
    // Refuses any existing Firebird database as the output, not only the one being read.
    if (OutputFile::isFirebirdDatabase(o.out)) {
        err << "crvadmin: --out " << QDir::toNativeSeparators(given) << " is a Firebird database; name another file for the "
            << suffix.toUpper() << "\n"
            << "Try 'crvadmin --help'.\n";
        return 2;
    }
    return 0;
}

MessagesToStream::MessagesToStream(QTextStream &err)
{
    // The lambda holds err by reference, so this object must not outlive the stream. Flushing
    // after each line keeps the messages in order with the other output.
    Messages::setPresenter([&err](const Messages::Message &m) {
        err << "crvadmin: " << m.text << "\n";
        err.flush();
        return Messages::cautiousAnswer(m.buttons);
    });
}

MessagesToStream::~MessagesToStream()
{
    // Restores the empty presenter, so messages sent after this object is gone no longer reach
    // err.
    Messages::setPresenter({});
}

int attachDataModule(TDMod &dm, const QString &path, QTextStream &err)
{
    try {
        // Connects as SYSDBA with an empty password and the SUPERVISOR role. A file that opens but
        // fails the records check gives status 1, as an open failure does.
        dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
        if (!dm.isRecordsDatabase()) {
            err << "crvadmin: " << TDMod::notRecordsDatabaseText(QDir::toNativeSeparators(path)) << "\n";
            return 1;
        }
    } catch (const fb::Error &e) {
        // An error about a read-only database gets the explanation from readOnlyDatabaseText; any
        // other error is reported with the engine's own text.
        const QString readOnly = readOnlyDatabaseText(e);
        err << "crvadmin: cannot open " << QDir::toNativeSeparators(path) << ": " << (readOnly.isEmpty() ? e.text() : readOnly)
            << "\n";
        return 1;
    }
    return 0;
}

int applyListFilter(Dataset &ds, const QString &filter, const QString &whose, QTextStream &err)
{
    // Any letter: a name with an accent is named whole in the message, not cut at the accent.
    static const QRegularExpression fieldRe(QStringLiteral("^\\s*([\\p{L}_][\\p{L}\\p{N}_$]*)"));
    // Only the leading name is checked here: "  DEPT <> 'x'" captures DEPT. A filter that starts
    // with a quote or an operator captures nothing and is caught after setFilter.
    const QString field = fieldRe.match(filter).captured(1);
    if (!field.isEmpty() && ds.fieldIndex(field) < 0) {
        QStringList names;
        for (const Field &f : ds.fields())
            names << f.name;
        err << "crvadmin: the filter names " << field << ", which is not a field of " << whose << "\n"
            << "Fields: " << names.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    // runCommand's result tells whether setting the filter and turning it on succeeded.
    const bool set = runCommand([&] {
        ds.setFilter(filter);
        ds.setFiltered(true);
    });
    // A rejected filter and a filter that names no field both end with the expected form and
    // status 2; only the second gets its own line first.
    if (!set || field.isEmpty()) {
        if (set) err << "crvadmin: the filter \"" << filter << "\" names no field\n";
        err << "crvadmin: write the filter as FIELD = 'value' or FIELD <> 'value'\n";
        return 2;
    }
    return 0;
}
