#include "data/OutputFile.h"

#include "fb/OpenDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

bool statOf(const QString &path, struct stat *st)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), st) == 0;
}

// The file a name ends at after its links; it need not exist yet.
QString finalTarget(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// The local file behind a database name: a bare path, or a path on this machine's own server.
QString localFileOf(const QString &database)
{
    if (database.startsWith(QLatin1Char('/')))
        return database;
    const int colon = database.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return database;
    const QString host = database.left(colon).section(QLatin1Char('/'), 0, 0).toLower();
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    if (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
        host == QString::fromLocal8Bit(name).toLower())
        return database.mid(colon + 1);
    return QString();
}

// Temporary files of outputs not yet complete, for a process stopped by a signal to remove.
std::mutex s_pendingLock;
std::vector<QByteArray> s_pending;

void setPending(const QString &path, bool pending)
{
    const QByteArray name = QFile::encodeName(path);
    const std::lock_guard<std::mutex> lock(s_pendingLock);
    const auto it = std::find(s_pending.begin(), s_pending.end(), name);
    if (pending && it == s_pending.end())
        s_pending.push_back(name);
    else if (!pending && it != s_pending.end())
        s_pending.erase(it);
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::sameFile(const QString &a, const QString &b)
{
    struct stat sa{};
    struct stat sb{};
    return statOf(a, &sa) && statOf(b, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString OutputFile::openDatabaseAt(const QString &path)
{
    for (const QString &db : fb::openDatabases()) {
        if (sameFile(path, localFileOf(db)))
            return db;
    }
    return QString();
}

bool OutputFile::isFirebirdDatabase(const QString &path)
{
    struct stat st{};
    if (!statOf(path, &st) || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    unsigned char head[20];
    const bool read = ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
    ::close(fd);
    if (!read)
        return false;
    // The header page: page type 1; then, after the page's own header, the page size (a power
    // of two from 1 KB to 32 KB) and the on-disk structure version with the Firebird flag.
    const unsigned pageSize = unsigned(head[16]) | unsigned(head[17]) << 8;
    const unsigned ods = unsigned(head[18]) | unsigned(head[19]) << 8;
    return head[0] == 1 && pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0 &&
           (ods & 0x8000) != 0;
}

bool OutputFile::fail(const QString &why)
{
    m_failed = true;
    setErrorString(why);
    return false;
}

bool OutputFile::failErrno(const QString &what)
{
    const int error = errno;
    return fail(what.isEmpty() ? errnoText(error) : QStringLiteral("%1: %2").arg(what, errnoText(error)));
}

bool OutputFile::open(OpenMode mode)
{
    discard();
    m_failed = false;
    setErrorString(QString());
    if ((mode & ~OpenMode(Text)) != OpenMode(WriteOnly))
        return fail(QStringLiteral("an output file is only written"));
    if (m_path.trimmed().isEmpty())
        return fail(QStringLiteral("no file name was given"));

    const QString database = openDatabaseAt(m_path);
    if (!database.isEmpty())
        return fail(QStringLiteral("it is the open database %1 itself").arg(QDir::toNativeSeparators(database)));

    struct stat existing{};
    const bool exists = ::stat(QFile::encodeName(m_path).constData(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return failErrno(QString());
    if (exists && S_ISDIR(existing.st_mode))
        return fail(QStringLiteral("it is a folder"));
    if (exists && isFirebirdDatabase(m_path))
        return fail(QStringLiteral("it is a Firebird database"));

    // The file the name leads to, so that a link stays a link. A descriptor's name
    // (/dev/stdout) may lead nowhere a file can be made: such a file is written as it is.
    m_target = finalTarget(m_path);
    struct stat behind{};
    const bool direct = exists && (!S_ISREG(existing.st_mode) ||
                                   ::stat(QFile::encodeName(m_target).constData(), &behind) != 0 ||
                                   behind.st_dev != existing.st_dev || behind.st_ino != existing.st_ino);
    if (direct) {
        // A device or pipe cannot be renamed over, and replacing it would break it for everyone.
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_WRONLY | O_NOCTTY | O_CLOEXEC | (S_ISREG(existing.st_mode) ? O_TRUNC : 0));
        if (m_fd < 0)
            return failErrno(QString());
        struct stat opened{};
        if (::fstat(m_fd, &opened) != 0 || opened.st_dev != existing.st_dev || opened.st_ino != existing.st_ino) {
            discard();
            return fail(QStringLiteral("the file changed while it was opened"));
        }
    } else {
        QByteArray pattern = QFile::encodeName(m_target) + ".part-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0)
            return failErrno(QString());
        m_temporary = QFile::decodeName(pattern);
        setPending(m_temporary, true);
        // The new file keeps what the old one had; a new one gets what any new file would.
        if (exists) {
            if (::geteuid() == 0)
                (void)::fchown(m_fd, existing.st_uid, existing.st_gid);
            ::fchmod(m_fd, existing.st_mode & 07777);
        } else {
            ::fchmod(m_fd, 0666 & ~currentUmask());
        }
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return -1;
    m_buffer.append(data, size);
    if (m_buffer.size() >= kBufferSize && !drain())
        return -1;
    return size;
}

bool OutputFile::drain()
{
    const char *p = m_buffer.constData();
    qsizetype left = m_buffer.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failErrno(QString());
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
    return true;
}

bool OutputFile::commit()
{
    if (!isOpen() || m_fd < 0)
        return fail(errorString().isEmpty() ? QStringLiteral("the file was not opened") : errorString());
    bool ok = !m_failed && drain();
    const bool device = m_temporary.isEmpty();
    // Some devices and pipes cannot be synced; their writes were checked all the same.
    if (ok && ::fsync(m_fd) != 0 && !(device && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
        ok = failErrno(QString());
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok)
        ok = failErrno(QString());
    if (ok && !device) {
        // A database opened meanwhile under this name is not written over either.
        const QString database = openDatabaseAt(m_target);
        if (!database.isEmpty())
            ok = fail(QStringLiteral("it is the open database %1 itself").arg(QDir::toNativeSeparators(database)));
    }
    if (ok && !device) {
        if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
            ok = failErrno(QString());
        } else {
            setPending(m_temporary, false);
            m_temporary.clear();
            // The new name lasts only once the folder is on disk too.
            const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        }
    }
    discard();
    QIODevice::close();
    return ok;
}

void OutputFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        setPending(m_temporary, false);
        m_temporary.clear();
    }
    m_buffer.clear();
}

void OutputFile::removeUnfinished() noexcept
{
    const std::lock_guard<std::mutex> lock(s_pendingLock);
    for (const QByteArray &name : s_pending)
        ::unlink(name.constData());
    s_pending.clear();
}

void OutputFile::cancelWriting()
{
    discard();
    if (isOpen())
        QIODevice::close();
}

void OutputFile::close() { cancelWriting(); }

Result<> OutputFile::save(const QString &path, const QByteArray &contents)
{
    OutputFile out(path);
    if (out.open(WriteOnly) && out.write(contents) == contents.size() && out.commit()) return resultOk();
    return ResultError(out.errorString());
}
