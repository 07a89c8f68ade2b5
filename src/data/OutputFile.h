#pragma once

#include "crv_data_export.h"
#include "data/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// The one way the program and its tools write a file the user names (PDF, exchange file, CSV,
// summary): the bytes go to a temporary file beside the target, every write, the flush and the
// sync are checked, and the target is replaced only by a complete file. On any failure the old
// file stays as it was. A device or pipe is written directly and never replaced. A target that
// is one of the process's open databases, however its name is spelt (links, "..", a hard
// link), is refused before a byte is written, and so is any other Firebird database.
//
// Either all at once:
//     if (const Result<> saved = OutputFile::save(path, bytes); !saved) ... saved.error()
// or as a stream (QXmlStreamWriter, QTextStream - flush the stream before commit()):
//     OutputFile out(path);
//     if (!out.open(QIODevice::WriteOnly)) ... out.errorString()
//     out.write(...); ...
//     if (!out.commit()) ... out.errorString()
// Destroying or closing an uncommitted file throws the written part away.
class CRV_DATA_EXPORT OutputFile : public QIODevice
{
public:
    explicit OutputFile(const QString &path = QString());
    ~OutputFile() override;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    void setFileName(const QString &path) { m_path = path; }
    QString fileName() const { return m_path; }

    // Only WriteOnly (Text is accepted and ignored: lines are written as given).
    [[nodiscard]] bool open(OpenMode mode) override;
    // Puts the written bytes in place. False with errorString() when anything failed on the way.
    [[nodiscard]] bool commit();
    void cancelWriting();
    void close() override;
    bool isSequential() const override { return true; }

    static Result<> save(const QString &path, const QByteArray &contents);

    // Removes the temporary files of every output not yet complete, for a process that stops
    // at once (a signal). Safe from any thread; the targets stay as they were.
    static void removeUnfinished() noexcept;

    // Whether two names reach the same file (device and inode, after links). False when either is missing.
    static bool sameFile(const QString &a, const QString &b);
    // The open database of this process that path is, or an empty text.
    static QString openDatabaseAt(const QString &path);
    // Whether path is a regular file that starts as a Firebird database does (its header page).
    static bool isFirebirdDatabase(const QString &path);

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const QString &why);
    bool failErrno(const QString &what);
    bool drain();
    void discard();

    QString m_path;
    QString m_target;    // where the name leads after its links
    QString m_temporary; // empty when writing the target directly
    QByteArray m_buffer;
    int m_fd = -1;
    bool m_failed = false;
};
