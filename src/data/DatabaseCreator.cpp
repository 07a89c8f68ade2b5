#include "data/DatabaseCreator.h"

#include "data/AttachmentTriggers.h"
#include "data/AuditSeal.h"
#include "data/AuditTrail.h"
#include "data/RiddorRules.h"
#include "data/SqlScript.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// The scripts are resources of a static library; register them before the first lookup.
static void initSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QStringList scriptsIn(const QString &dir)
{
    initSchemaResources();
    QStringList result;
    const auto names = QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const auto &name : names)
        result.append(dir + QLatin1Char('/') + name);
    return result;
}

QString readScript(const QString &resource)
{
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseCreator::Failure(QStringLiteral("schema script %1 is missing").arg(resource).toStdString());
    return QString::fromUtf8(f.readAll());
}

// Runs every statement of the scripts; commits after each script so later ones see its objects.
void runScripts(fb::Attachment &att, const QStringList &scripts, bool commitEachScript)
{
    fb::Transaction tx(att);
    for (const auto &script : scripts) {
        const QStringList statements = SqlScript::statements(readScript(script));
        for (const auto &sql : statements) {
            try {
                att.executeImmediate(tx, sql);
            } catch (const fb::Error &e) {
                // Say which statement failed: the engine's text alone rarely does.
                const QString first = sql.section(QLatin1Char('\n'), 0, 0).simplified();
                throw fb::Error(e.codes(), QStringLiteral("%1 in %2 at \"%3\"")
                                               .arg(e.text().simplified(), QFileInfo(script).fileName(), first));
            }
        }
        if (commitEachScript && tx.isActive())
            tx.commit();
    }
    if (tx.isActive())
        tx.commit();
}

DatabaseCreator::Failure alreadyExists(const QString &shown)
{
    return DatabaseCreator::Failure(
        QStringLiteral("%1 already exists; a new database needs a new file name").arg(shown).toStdString());
}

// Renames without ever replacing a file (errno EEXIST when one is there); through a hard link
// where the file system cannot rename that way.
bool moveIntoPlace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray dest = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, dest.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    if (::link(source.constData(), dest.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

} // namespace

namespace {
struct StepHook
{
    std::function<void(int)> hook;
    int steps = 0;
};

StepHook &stepHook()
{
    static StepHook h;
    return h;
}
} // namespace

void DatabaseCreator::upgradeStepDone()
{
    StepHook &h = stepHook();
    if (h.hook)
        h.hook(++h.steps);
}

void DatabaseCreator::setUpgradeStepHook(std::function<void(int step)> hook)
{
    stepHook() = StepHook{std::move(hook), 0};
}

namespace {
// The first script number of each schema version after the first.
int versionOf(const QString &script)
{
    // 001-099 make version 1; from 100 on, each block of ten numbers is the next version.
    const int number = QFileInfo(script).fileName().left(3).toInt();
    return number < 100 ? 1 : 2 + (number - 100) / 10;
}

bool hasTable(fb::Attachment &att, const char *table)
{
    fb::Transaction tx(att);
    bool found = false;
    {
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                                 .arg(QLatin1String(table)));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

void setVersion(fb::Attachment &att, int version)
{
    fb::Transaction tx(att);
    att.executeImmediate(tx, QStringLiteral("DELETE FROM SCHEMA_INFO"));
    att.executeImmediate(tx, QStringLiteral("INSERT INTO SCHEMA_INFO (SCHEMA_VERSION) VALUES (%1)").arg(version));
    tx.commit();
}

// Trail numbers taken before version 4 may belong to rollbacks nobody noted: verify checks
// from the first number after them. A new database has taken none.
void noteUncheckedNumbers(fb::Attachment &att)
{
    fb::Transaction tx(att);
    att.executeImmediate(tx, QStringLiteral("INSERT INTO AUDIT_UNUSED (FIRST_ID, LAST_ID, USER_NAME, REASON) "
                                            "SELECT 1, GEN_ID(SEQ_AUDIT_LOG, 0), CURRENT_USER, 'BEFORE CHECKING' "
                                            "FROM RDB$DATABASE WHERE GEN_ID(SEQ_AUDIT_LOG, 0) > 0"));
    tx.commit();
}

// The one place for what a version needs beyond its scripts (code such as installing the
// audit triggers again), run after them on create and upgrade alike; then the version stamp.
void finishVersion(fb::Attachment &att, int version)
{
    // The trail's triggers name the columns they log: new columns and tables need them made again.
    if (version == 2 || version == 4 || (version >= 6 && version <= 13))
        AuditTrail::install(att);
    // Made from the record kinds, so a kind that takes files cannot lose them to a delete or a rename.
    if (version == 11)
        AttachmentTriggers::install(att);
    // The view is made from the rules table, so the list and the program cannot disagree.
    if (version == 3)
        RiddorRules::install(att);
    if (version == 4)
        noteUncheckedNumbers(att);
    // A view made at version 3 keeps the conditions of its day (the wizard's spelling of the
    // over-seven-day answer was missing).
    if (version == 5 || version == 7)
        RiddorRules::replaceView(att);
    // The rows an upgrade finds are sealed before anyone works on the new version: nothing else
    // runs on the copy, so every number handed out is settled.
    if (version == 6)
        AuditSeal::seal(att);
    if (version >= 2)
        setVersion(att, version);
}
} // namespace

QStringList DatabaseCreator::schemaScripts(int from, int to)
{
    QStringList out;
    for (const QString &s : scriptsIn(QStringLiteral(":/schema"))) {
        const int v = versionOf(s);
        if (v > from && v <= to)
            out << s;
    }
    return out;
}

int DatabaseCreator::schemaVersion(fb::Attachment &att)
{
    if (!hasTable(att, "RISK_ASSESSMENT"))
        return 0;
    if (!hasTable(att, "SCHEMA_INFO"))
        return 1;
    fb::Transaction tx(att);
    int version = 1;
    {
        fb::Statement st(tx, QStringLiteral("SELECT MAX(SCHEMA_VERSION) FROM SCHEMA_INFO"));
        st.open();
        if (st.fetch() && !st.isNull(0))
            version = st.value(0).toInt();
        st.close();
    }
    tx.commit();
    return version;
}

int DatabaseCreator::upgrade(fb::Attachment &att)
{
    const int had = schemaVersion(att);
    for (int v = had + 1; v <= kSchemaVersion; ++v) {
        for (const QString &script : schemaScripts(v - 1, v)) {
            runScripts(att, {script}, true);
            upgradeStepDone();
        }
        finishVersion(att, v);
        upgradeStepDone();
    }
    return had;
}

QStringList DatabaseCreator::demoScripts() { return scriptsIn(QStringLiteral(":/schema/demo")); }

void DatabaseCreator::applySchema(fb::Attachment &att, int version)
{
    for (int v = 1; v <= version; ++v) {
        runScripts(att, schemaScripts(v - 1, v), true);
        finishVersion(att, v);
    }
}

void DatabaseCreator::applyDemo(fb::Attachment &att) { runScripts(att, demoScripts(), false); }

void DatabaseCreator::createFile(const QString &path, bool demo)
{
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(target.absoluteFilePath());
    if (path.trimmed().isEmpty())
        throw Failure("no database file name given");
    if (target.exists() || target.isSymLink())
        throw alreadyExists(shown);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists() || !folder.isDir())
        throw Failure(QStringLiteral("folder %1 does not exist").arg(QDir::toNativeSeparators(folder.filePath())).toStdString());
    if (!folder.isWritable())
        throw Failure(QStringLiteral("folder %1 is not writable").arg(QDir::toNativeSeparators(folder.filePath())).toStdString());

    // The database is built under a name of its own beside the target and takes the target's
    // name only when complete: a failure at any step, the engine's own create included (a full
    // disk), leaves nothing behind, and a file that appears at the target meanwhile stays.
    const QString part = target.absoluteFilePath() + QStringLiteral(".part-") +
                         QUuid::createUuid().toString(QUuid::Id128).left(12);
    fb::Attachment att;
    const fb::ConnectParams owner{QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QString()};
    try {
        att.create(part, owner);
        applySchema(att);
        if (demo)
            applyDemo(att);
        att.detach();
    } catch (const std::exception &e) {
        QString reason = dynamic_cast<const fb::Error *>(&e)
                             ? static_cast<const fb::Error &>(e).text().simplified()
                             : QString::fromLocal8Bit(e.what());
        try {
            att.dropDatabase();
        } catch (...) {
            att.detach();
        }
        QFile::remove(part);
        throw Failure(QStringLiteral("could not create %1: %2")
                          .arg(shown, reason.replace(part, target.absoluteFilePath()))
                          .toStdString());
    }
    if (!moveIntoPlace(part, target.absoluteFilePath())) {
        const int error = errno;
        QFile::remove(part);
        if (error == EEXIST)
            throw alreadyExists(shown);
        throw Failure(QStringLiteral("could not create %1: %2")
                          .arg(shown, QString::fromLocal8Bit(std::strerror(error)))
                          .toStdString());
    }
}
