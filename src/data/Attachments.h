#pragma once

#include "crv_data_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>
#include <stdexcept>

class QIODevice;
class QImage;
class QSize;
class TDMod;
struct AttachmentKind;
namespace fb {
class Attachment;
class Transaction;
}

// One file kept with a record, as listed: everything but its content.
struct AttachmentInfo
{
    qint64 id = 0;
    QString kind;
    QString recordKey;
    QString fileName;
    QString mediaType;
    qint64 size = 0;
    QString sha256; // lower-case hex
    QString note;
    QString addedBy;
    QDateTime addedOn;
    QByteArray thumbnail; // PNG or JPEG; empty unless asked for and the file is a picture

    bool isPicture() const { return mediaType.startsWith(QLatin1String("image/")); }
};

// The photos and documents kept with records (the ATTACHMENT table). Each call runs in its own
// short transaction; contents are streamed in pieces, never held whole, and read only by get().
// Database failures (no permission, a lost connection) throw fb::Error; what is wrong with a
// file or a request throws Refused with a message for the user, and nothing is saved.
namespace Attachments {

class CRV_DATA_EXPORT Refused : public std::runtime_error
{
public:
    explicit Refused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The user stopped a long read or write; nothing was saved.
class CRV_DATA_EXPORT Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

inline constexpr qint64 kDefaultLimit = qint64(25) * 1024 * 1024;
inline constexpr int kThumbnailSize = 160;
inline constexpr int kNoteLength = 500;

// Told the bytes done and the bytes in all; returning false cancels.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Whether the database keeps attachments (schema version 11 on).
CRV_DATA_EXPORT bool available(fb::Attachment &db);

// The same for the data module's database, as its schema was found when it attached.
CRV_DATA_EXPORT bool keptIn(const TDMod &dm);

// The largest file one may attach, as the options set it.
CRV_DATA_EXPORT qint64 sizeLimit(fb::Attachment &db);

// Whether this connection may add, change and remove files (a VIEWER may not; the server
// refuses it too).
CRV_DATA_EXPORT bool canWrite(fb::Attachment &db);

// "812 bytes", "3.4 KB", "25.0 MB".
CRV_DATA_EXPORT QString sizeText(qint64 bytes);

// A picture read from device, turned upright by its own orientation (Exif) and fitted into box,
// never enlarged; decoded at that size where the format allows, so a big photo costs little
// memory. Null when device holds no picture this program can read.
CRV_DATA_EXPORT QImage uprightPicture(QIODevice &device, const QSize &box);

// The record's key as stored, from how it is spelt ("007" for record 7); Refused when the
// kind has no such record.
CRV_DATA_EXPORT QString recordKey(fb::Attachment &db, const AttachmentKind &kind, const QString &key);

// Adds the file at path to the record; returns the new id. The file is read twice: once into
// the database, computing its SHA-256, and again to check the hash, so that a file changed
// meanwhile is refused instead of saved half old, half new.
CRV_DATA_EXPORT qint64 add(fb::Attachment &db, const AttachmentKind &kind, const QString &key, const QString &path,
                           qint64 limit = kDefaultLimit, const Progress &progress = {});

// The record's files, oldest first, without their contents.
CRV_DATA_EXPORT QVector<AttachmentInfo> list(fb::Attachment &db, const QString &kind, const QString &key,
                                             bool thumbnails = false);
// The record's files followed by those of the records it owns (its injured persons, its hazards),
// each owner's oldest first; without contents or thumbnails.
CRV_DATA_EXPORT QVector<AttachmentInfo> listWithRecord(fb::Attachment &db, const AttachmentKind &kind,
                                                       const QString &key);
// How many files go with the record when it is deleted: its own and those of the records it owns.
CRV_DATA_EXPORT int countWithRecord(fb::Attachment &db, const AttachmentKind &kind, const QString &key);

// Writes the file's exact bytes to out and checks them against the stored hash. Refused when
// the file is gone or does not match its hash (out then holds a part; do not keep it).
CRV_DATA_EXPORT AttachmentInfo get(fb::Attachment &db, qint64 id, QIODevice &out, const Progress &progress = {});

// Refused when no such file is there any more (someone else removed it).
CRV_DATA_EXPORT void remove(fb::Attachment &db, qint64 id);
// Removes the record's own files in the caller's transaction, for a change that stands or falls
// with it (anonymising the record); returns their numbers.
CRV_DATA_EXPORT QVector<qint64> removeWithRecord(fb::Transaction &tx, const AttachmentKind &kind, const QString &key);
CRV_DATA_EXPORT void setNote(fb::Attachment &db, qint64 id, const QString &note);

} // namespace Attachments
