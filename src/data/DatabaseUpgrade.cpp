// Upgrading a database file as a whole: the work happens on a copy, which replaces the file only
// once complete. An engine stopped half-way through DDL can leave a database that no later run
// can finish; the file the user has is never that database.
#include "data/DatabaseCreator.h"

#include "fb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Failure = DatabaseCreator::Failure;

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Closes a descriptor on every way out.
struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
};

void syncFolderOf(const QString &path)
{
    Fd dir(::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

QString userName(uid_t uid)
{
    const struct passwd *pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const struct group *gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

bool memberOf(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
    const int n = ::getgroups(int(groups.size()), groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

// The upgraded file takes the original's place, so it must have its owner and group: the
// server's account may be able to open only those. A copy can be given them only by root, or
// by the owner for a group he is in; anyone else is refused before anything is done.
void checkOwnerKept(const struct stat &st, const QString &shown)
{
    if (::geteuid() == 0)
        return;
    if (st.st_uid != ::geteuid())
        throw Failure(QStringLiteral("%1 belongs to %2, and the upgraded file must keep its owner: run the upgrade "
                                     "as %2 or as root")
                          .arg(shown, userName(st.st_uid))
                          .toStdString());
    if (!memberOf(st.st_gid))
        throw Failure(QStringLiteral("%1 belongs to the group %2, which %3 is not in, and the upgraded file must keep "
                                     "its group: run the upgrade as root")
                          .arg(shown, groupName(st.st_gid), userName(st.st_uid))
                          .toStdString());
}

// A byte-for-byte copy with the original's owner, group and mode, on disk before it returns.
void copyFile(int from, const struct stat &st, const QString &to, const QString &shown)
{
    Fd out(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.fd < 0)
        throw Failure(QStringLiteral("could not copy %1: %2").arg(shown, errnoText()).toStdString());
    // Mode after owner: a change of owner clears the set-id bits.
    if (::fchown(out.fd, st.st_uid, st.st_gid) != 0 || ::fchmod(out.fd, st.st_mode & 07777) != 0)
        throw Failure(QStringLiteral("could not give the copy of %1 its owner, group and mode: %2")
                          .arg(shown, errnoText())
                          .toStdString());
    if (::lseek(from, 0, SEEK_SET) != 0)
        throw Failure(QStringLiteral("could not read %1: %2").arg(shown, errnoText()).toStdString());
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Failure(QStringLiteral("could not read %1: %2").arg(shown, errnoText()).toStdString());
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.constData() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                throw Failure(QStringLiteral("could not copy %1: %2").arg(shown, errnoText()).toStdString());
            done += w;
        }
    }
    if (::fsync(out.fd) != 0)
        throw Failure(QStringLiteral("could not copy %1: %2").arg(shown, errnoText()).toStdString());
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0)
        throw Failure(QStringLiteral("could not copy %1: %2").arg(shown, errnoText()).toStdString());
}

void syncFile(const QString &path, const QString &shown)
{
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.fd < 0 || ::fsync(fd.fd) != 0)
        throw Failure(QStringLiteral("could not write the upgraded %1: %2").arg(shown, errnoText()).toStdString());
}

fb::ConnectParams owner() { return fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), QString()}; }

std::string notRecords(const QString &shown)
{
    return QStringLiteral("%1 is a Firebird database, but not a records database of Corvane").arg(shown).toStdString();
}

} // namespace

int DatabaseCreator::upgradeFile(const QString &path)
{
    // A link keeps pointing at the database; the database itself is what gets replaced.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString target = info.absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());

    // Opened and locked once up front to say plainly that it is in use, then again for the work.
    const auto lockOriginal = [&](struct stat *st) {
        auto fd = std::make_unique<Fd>(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC));
        if (fd->fd < 0 || ::fstat(fd->fd, st) != 0)
            throw Failure(QStringLiteral("could not open %1: %2").arg(shown, errnoText()).toStdString());
        if (!S_ISREG(st->st_mode))
            throw Failure(QStringLiteral("%1 is not a database file").arg(shown).toStdString());
        // The engine holds this lock while the database is open, here or in a server; holding
        // it ourselves keeps everyone out until the upgraded file is in place.
        if (::flock(fd->fd, LOCK_EX | LOCK_NB) != 0)
            throw Failure(
                QStringLiteral("%1 is open in the program or on a server; close it there first").arg(shown).toStdString());
        return fd;
    };
    struct stat st{};
    lockOriginal(&st);

    // A current database is not copied only to find that out.
    {
        fb::Attachment probe;
        try {
            probe.attach(target, owner());
            const int had = schemaVersion(probe);
            probe.detach();
            if (had == 0)
                throw Failure(notRecords(shown));
            if (had >= kSchemaVersion)
                return had;
        } catch (const fb::Error &e) {
            throw Failure(QStringLiteral("could not open %1: %2").arg(shown, e.text().simplified()).toStdString());
        }
    }

    const std::unique_ptr<Fd> original = lockOriginal(&st);
    checkOwnerKept(st, shown);

    // One name, so a copy left by a run that was killed is cleared by the next; the lock above
    // means no other upgrade of this database is using it.
    const QString copy = target + QStringLiteral(".upgrade-part");
    ::unlink(QFile::encodeName(copy).constData());
    struct Cleanup
    {
        QString path;
        ~Cleanup()
        {
            if (!path.isEmpty())
                ::unlink(QFile::encodeName(path).constData());
        }
    } cleanup{copy};

    copyFile(original->fd, st, copy, shown);
    upgradeStepDone();

    int had = 0;
    {
        fb::Attachment att;
        try {
            att.attach(copy, owner());
        } catch (const fb::Error &e) {
            QString reason = e.text().simplified();
            throw Failure(QStringLiteral("could not open %1: %2").arg(shown, reason.replace(copy, target)).toStdString());
        }
        try {
            // Read again: another run may have finished between the look above and the lock.
            had = schemaVersion(att);
            if (had == 0)
                throw Failure(notRecords(shown));
            if (had >= kSchemaVersion) {
                att.detach();
                return had;
            }
            upgrade(att);
            att.detach();
        } catch (const fb::Error &e) {
            QString reason = e.text().simplified();
            throw Failure(QStringLiteral("could not upgrade %1: %2").arg(shown, reason.replace(copy, target)).toStdString());
        }
    }
    // Whatever the engine left in its cache is on disk before the name moves.
    syncFile(copy, shown);
    upgradeStepDone();
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) != 0)
        throw Failure(QStringLiteral("could not put the upgraded %1 in place: %2").arg(shown, errnoText()).toStdString());
    cleanup.path.clear();
    syncFolderOf(target);
    return had;
}
