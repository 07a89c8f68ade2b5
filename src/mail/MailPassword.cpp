/*
 * Finds the mail server's password. resolve picks the given file, else the environment variable,
 * else the default path. fromFile checks the opened descriptor before reading from it. Each result
 * carries found, password, source and, when a file is refused, error; found false with an empty
 * error means no source was present.
 */
#include "mail/MailPassword.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString MailPassword::defaultFile()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/corvane/smtp-password");
}

MailPassword MailPassword::fromFile(const QString &file)
{
    MailPassword p;
    p.source = file;
    // Checked on the open file, so the file read is the file checked.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        p.error = QStringLiteral("cannot read the password file %1: %2")
                      .arg(file, QString::fromLocal8Bit(std::strerror(errno)));
        return p;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        p.error = QStringLiteral("the password file %1 is not a regular file").arg(file);
        return p;
    }
    // The file is refused unless it belongs to the effective user and has no group or other bits.
    // A 0644 file is reported as mode 644.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        p.error = QStringLiteral("the password file %1 may be read by others (mode %2): it must belong to you and "
                                 "have mode 600 (chmod 600 %1)")
                      .arg(file)
                      .arg(QString::number(st.st_mode & 0777, 8));
        return p;
    }
    QByteArray bytes(4096, '\0');
    qsizetype total = 0;
    // Reads at most 4096 bytes, retrying on EINTR. It stops at end of file, on any other read
    // error, or when the buffer is full; anything beyond is ignored.
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += n;
        if (total == bytes.size()) break;
    }
    ::close(fd);
    bytes.truncate(total);
    // The first line is the password; an editor's final newline is not part of it.
    const qsizetype nl = bytes.indexOf('\n');
    if (nl >= 0) bytes.truncate(nl);
    if (bytes.endsWith('\r')) bytes.chop(1);
    p.password = QString::fromUtf8(bytes);
    // found is set even for an empty file, which gives an empty password.
    p.found = true;
    return p;
}

MailPassword MailPassword::resolve(const QString &file)
{
    // A named file is used alone: if it fails, resolve does not fall back to the variable.
    if (!file.isEmpty()) return fromFile(file);
    if (qEnvironmentVariableIsSet(kEnvironment)) {
        MailPassword p;
        p.found = true;
        // A variable set to an empty value still counts as found.
        p.password = qEnvironmentVariable(kEnvironment);
        p.source = QLatin1String(kEnvironment);
        return p;
    }
    const QString fallback = defaultFile();
    if (QFile::exists(fallback)) return fromFile(fallback);
    return {};
}
