/*
 * Adds, lists, fetches or removes the files attached to one record of a given kind in a Corvane
 * records database, as the crvadmin attachment command. parse fills an AttachmentOptions and
 * checks every combination of action and options before any database is opened. attachmentCommand
 * then resolves the kind, refuses an --out that is the database or any Firebird database,
 * attaches, checks that the ATTACHMENT table exists and turns the record text into a key through
 * Attachments::recordKey. get and remove act only on an id that list returns for that same kind
 * and key, and each failure prints one "crvadmin:" line to err and returns 1.
 */
#include "CrvAdmin.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/DatabaseCreator.h"
#include "data/OutputFile.h"
#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Parsed arguments of one attachment command; each string stays empty when its option was not
// given.
struct AttachmentOptions
{
    QString action;
    QString db;
    QString kind;
    QString record;
    QString out;
    QStringList rest; // files to add, or the id
};

// Returns an empty string when the arguments are usable, otherwise the message for usageError; the
// first argument must be the action, and the others go to readOptions with the four value options.
QString parse(const QStringList &args, AttachmentOptions &o)
{
    static const QStringList actions{"add", "list", "get", "remove"};
    if (args.isEmpty() || !actions.contains(args.first()))
        return QStringLiteral("attachment needs one of add, list, get, remove");
    o.action = args.first();
    const QString problem = readOptions(
        args.mid(1), {},
        {QStringLiteral("--db"), QStringLiteral("--kind"), QStringLiteral("--record"), QStringLiteral("--out")},
        [&](const QString &option, const QString &value) {
            (option == QLatin1String("--db")       ? o.db
             : option == QLatin1String("--kind")   ? o.kind
             : option == QLatin1String("--record") ? o.record
                                                   : o.out) = value;
            return QString();
        },
        &o.rest);
    if (!problem.isEmpty()) return problem;
    if (o.db.isEmpty()) return QStringLiteral("attachment %1 needs --db PATH").arg(o.action);
    if (o.kind.isEmpty() || o.record.isEmpty())
        return QStringLiteral("attachment %1 needs --kind KIND and --record KEY").arg(o.action);
    // An unknown kind is answered with the labels of all kinds, so the user sees what to type.
    if (!AttachmentKinds::find(o.kind)) {
        QStringList labels;
        for (const AttachmentKind &k : AttachmentKinds::all())
            labels << k.label;
        return QStringLiteral("there is no kind %1; kinds: %2").arg(o.kind, labels.join(QStringLiteral(", ")));
    }
    if (o.action == QLatin1String("add") && o.rest.isEmpty()) return QStringLiteral("attachment add needs a FILE");
    if (o.action == QLatin1String("list") && !o.rest.isEmpty())
        return QStringLiteral("unexpected argument %1").arg(o.rest.first());
    if (o.action == QLatin1String("get") || o.action == QLatin1String("remove")) {
        bool ok = false;
        // The id must be the only remaining argument and parse as a whole number above zero: "12"
        // passes, while "0", "-3", "12x" or two ids fail.
        if (o.rest.size() != 1 || o.rest.first().toLongLong(&ok) <= 0 || !ok)
            return QStringLiteral("attachment %1 needs the ID of one attachment, as list shows it").arg(o.action);
    }
    if (o.action == QLatin1String("get") && o.out.isEmpty()) return QStringLiteral("attachment get needs --out FILE");
    // --out is rejected for add, list and remove, so a stray path is not silently ignored.
    if (o.action != QLatin1String("get") && !o.out.isEmpty()) return QStringLiteral("--out is only for attachment get");
    return {};
}

// Asks the system relations table whether an ATTACHMENT table exists, in a transaction of its own
// that is committed before returning.
bool hasAttachments(fb::Attachment &att)
{
    fb::Transaction tx(att);
    bool found = false;
    {
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ATTACHMENT'"));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

// The attachment only when it belongs to the record named: an id alone is too easy to mistype.
const AttachmentInfo *findOn(const QVector<AttachmentInfo> &listed, qint64 id)
{
    // Linear search over a list already limited to one kind and key; the pointer points into
    // listed and is valid only while listed lives.
    for (const AttachmentInfo &a : listed)
        if (a.id == id) return &a;
    return nullptr;
}

} // namespace

int attachmentCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    AttachmentOptions o;
    const QString wrong = parse(args, o);
    if (!wrong.isEmpty()) return usageError(err, wrong);
    // parse has already checked that find returns a kind for this name, so the dereference has a
    // target.
    const AttachmentKind &kind = *AttachmentKinds::find(o.kind);
    if (!o.out.isEmpty()) {
        // Made absolute first, so the comparisons with the database path and the error message use
        // one full path.
        o.out = QFileInfo(o.out).absoluteFilePath();
        if (OutputFile::sameFile(o.out, o.db) || OutputFile::isFirebirdDatabase(o.out))
            return usageError(
                err, QStringLiteral("--out names a Firebird database: %1").arg(QDir::toNativeSeparators(o.out)));
    }

    fb::Attachment att;
    if (!attachRecords(att, o.db, err)) return 1;
    const QString shown = QDir::toNativeSeparators(QFileInfo(o.db).absoluteFilePath());
    int status = 0;
    try {
        // A database whose schema has no ATTACHMENT table is pointed at crvadmin upgrade rather
        // than failing on a missing table.
        if (!hasAttachments(att)) {
            err << "crvadmin: " << shown << " has schema version " << DatabaseCreator::schemaVersion(att)
                << ", which keeps no attachments; run 'crvadmin upgrade " << shown << "' first\n";
            return 1;
        }
        const QString key = Attachments::recordKey(att, kind, o.record);
        if (o.action == QLatin1String("add")) {
            // The size limit is read once and used for every file of this add.
            const qint64 limit = Attachments::sizeLimit(att);
            // Each file on its own: one refused does not keep the others out.
            for (const QString &file : o.rest) {
                try {
                    const qint64 id = Attachments::add(att, kind, key, file, limit);
                    out << "Added " << id << " " << QFileInfo(file).fileName() << "\n";
                } catch (const Attachments::Refused &e) {
                    err << "crvadmin: " << e.message() << "\n";
                    status = 1;
                }
            }
        } else {
            // Fetched for list, get and remove alike; for get and remove it proves the id belongs
            // to this kind and record.
            const QVector<AttachmentInfo> listed = Attachments::list(att, kind.name, key);
            if (o.action == QLatin1String("list")) {
                QList<QStringList> rows;
                for (const AttachmentInfo &a : listed)
                    rows << QStringList{QString::number(a.id), a.fileName, a.mediaType, QString::number(a.size),
                                        a.sha256};
                writeTable(out, {"id", "name", "media_type", "size", "sha256"}, rows);
            } else {
                // parse has already checked this text, so no ok flag is needed here.
                const qint64 id = o.rest.first().toLongLong();
                if (!findOn(listed, id)) {
                    err << "crvadmin: " << kind.label << " " << key << " has no attachment " << id << "\n";
                    return 1;
                }
                if (o.action == QLatin1String("remove")) {
                    Attachments::remove(att, id);
                    out << "Removed " << id << "\n";
                } else {
                    OutputFile file(o.out);
                    if (!file.open(QIODevice::WriteOnly)) {
                        err << "crvadmin: could not write " << QDir::toNativeSeparators(o.out) << ": "
                            << file.errorString() << "\n";
                        return 1;
                    }
                    Attachments::get(att, id, file);
                    // The output counts as written only if commit succeeds, so both open and
                    // commit failures are reported and return 1.
                    if (!file.commit()) {
                        err << "crvadmin: could not write " << QDir::toNativeSeparators(o.out) << ": "
                            << file.errorString() << "\n";
                        return 1;
                    }
                }
            }
        }
    } catch (const Attachments::Refused &e) {
        // A Refused thrown outside the per-file loop, such as from recordKey, ends the whole
        // command.
        err << "crvadmin: " << e.message() << "\n";
        return 1;
    } catch (const fb::Error &e) {
        err << "crvadmin: " << shown << ": " << e.text().simplified() << "\n";
        return 1;
    }
    // Reached also when some files of an add were refused; status is then 1, though the other
    // files were added.
    att.detach();
    return status;
}
