/*
 * Stores files against records in the ATTACHMENT table and reads them back. add checks the file
 * and resolves the record's stored key, then copies the file into a blob while hashing it. It
 * reads the file again to catch changes, inserts the row with its SHA-256, media type and
 * thumbnail, and checks that the record still exists before committing. get streams a blob out and
 * checks its length and hash. The listing and counting functions read a record's rows and, by key
 * prefix, those of the kinds it owns. Each call runs and commits its own transaction, except
 * removeWithRecord, which uses the caller's. Problems the user can act on throw Refused, and a
 * progress callback that returns false throws Cancelled.
 */
#include "data/Attachments.h"

#include "data/AttachmentKinds.h"
#include "data/TDMod.h"
#include "fb/Attachment.h"
#include "fb/Blob.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QVariantMap>

#include <algorithm>

namespace Attachments {

namespace {

// Files move in 256 KiB chunks, so memory use stays the same whatever the file size.
constexpr qint64 kChunk = 256 * 1024;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void report(const Progress &progress, qint64 done, qint64 total)
{
    // An empty progress callback is skipped. A false return throws Cancelled, which unwinds out of
    // any open blob and transaction.
    if (progress && !progress(done, total)) throw Cancelled{};
}

// Small enough to list a thousand of them.
QByteArray thumbnailOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A file that cannot be opened or decoded as a picture gets no thumbnail; the add still goes
    // ahead.
    const QImage image = uprightPicture(file, QSize(kThumbnailSize, kThumbnailSize));
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool alpha = image.hasAlphaChannel();
    // Pictures with transparency are saved as PNG so that it is kept; all others as JPEG at
    // quality 85.
    if (!image.save(&buffer, alpha ? "PNG" : "JPEG", alpha ? -1 : 85)) return {};
    return bytes;
}

// Reads the file again from the start and hashes it. Progress runs on a bar of 2 * size, starting
// at offset. For size 100, the copy reports 0 to 100 and this pass 100 to 200.
QByteArray hashOf(QFile &file, qint64 size, qint64 offset, const Progress &progress)
{
    if (!file.seek(0))
        throw Refused(QStringLiteral("%1 could not be read again: %2").arg(shown(file.fileName()), file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 got = file.read(chunk.data(), kChunk);
        if (got < 0)
            throw Refused(QStringLiteral("%1 could not be read: %2").arg(shown(file.fileName()), file.errorString()));
        if (got == 0) break;
        hash.addData(QByteArrayView(chunk.constData(), got));
        done += got;
        // qMin stops a file that has grown from reporting past the total.
        report(progress, offset + qMin(done, size), 2 * size);
    }
    return hash.result();
}

fb::TransactionOptions snapshot()
{
    fb::TransactionOptions o;
    o.readOnly = true;
    o.isolation = fb::TransactionOptions::Isolation::Snapshot;
    return o;
}

} // namespace

// Looks in the system tables for the ATTACHMENT_LIMIT_MB column of OPTIONS.
bool available(fb::Attachment &db)
{
    bool found = false;
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(tx, QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OPTIONS' "
                                            "AND RDB$FIELD_NAME = 'ATTACHMENT_LIMIT_MB'"));
        st.open();
        found = st.fetch();
        st.close();
    }
    tx.commit();
    return found;
}

// Answers the same question from the field definitions the data module's options dataset holds,
// without a query.
bool keptIn(const TDMod &dm)
{
    const QVector<FieldDef> &fields = dm.pFIBDataSetOptions->definition().fields;
    return std::any_of(fields.cbegin(), fields.cend(),
                       [](const FieldDef &f) { return f.name == QLatin1String("ATTACHMENT_LIMIT_MB"); });
}

qint64 sizeLimit(fb::Attachment &db)
{
    qint64 mb = 0;
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(tx, QStringLiteral("SELECT FIRST 1 ATTACHMENT_LIMIT_MB FROM OPTIONS"));
        st.open();
        if (st.fetch() && !st.isNull(0)) mb = st.value(0).toLongLong();
        st.close();
    }
    tx.commit();
    // No OPTIONS row, a null, or a value of zero or less falls back to kDefaultLimit. A value of
    // 25 gives 25 * 1024 * 1024 = 26214400 bytes.
    return mb > 0 ? mb * 1024 * 1024 : kDefaultLimit;
}

// True for SYSDBA, or when an insert privilege on ATTACHMENT is granted to the current role, the
// current user or PUBLIC, as the query matches them.
bool canWrite(fb::Attachment &db)
{
    bool can = false;
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(
            tx,
            QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE CURRENT_USER = 'SYSDBA' OR EXISTS (SELECT 1 FROM "
                           "RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = 'ATTACHMENT' AND P.RDB$PRIVILEGE = 'I' "
                           "AND ((P.RDB$USER_TYPE = 13 AND P.RDB$USER = CURRENT_ROLE) OR (P.RDB$USER_TYPE = 8 AND "
                           "P.RDB$USER IN (CURRENT_USER, 'PUBLIC'))))"));
        st.open();
        can = st.fetch();
        st.close();
    }
    tx.commit();
    return can;
}

// Uses binary units with one decimal. 1 gives "1 byte", 1023 gives "1023 bytes" and 1536 gives
// "1.5 KB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1024) return bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    if (bytes < qint64(1024) * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 1);
}

QImage uprightPicture(QIODevice &device, const QSize &box)
{
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !box.isEmpty()) {
        // The reader scales the picture as stored, before turning it: a quarter turn swaps the box.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turned ? stored.transposed() : stored;
        // Fits the upright size inside the box without enlarging it, and keeps at least 1x1. A
        // 4000x3000 picture stored a quarter-turned is 3000x4000 upright. In a 200x200 box it fits
        // as 150x200, so the reader is asked for 200x150.
        QSize fitted = upright.scaled(box, Qt::KeepAspectRatio).boundedTo(upright).expandedTo(QSize(1, 1));
        reader.setScaledSize(turned ? fitted.transposed() : fitted);
    }
    QImage image = reader.read();
    if (image.isNull() || box.isEmpty()) return image;
    // If the reader returns more than the box, for example when no usable size was read
    // beforehand, the picture is scaled down here.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The record's key as stored, read in tx; a null text when there is no such record.
static QString storedKey(fb::Transaction &tx, const AttachmentKind &kind, const QString &key)
{
    const QStringList parts = AttachmentKinds::splitKey(kind, key);
    if (parts.size() != kind.keyColumns.size())
        return {};
    QStringList keyed, where;
    for (int i = 0; i < kind.keyColumns.size(); ++i) {
        // Each column is cast and joined with '|' in the same way as the triggers' key expression.
        // The returned key is therefore the database's own text of the values, which can differ
        // from the text that was given.
        keyed << QStringLiteral("CAST(%1 AS VARCHAR(200))").arg(kind.keyColumns.at(i));
        where << QStringLiteral("%1 = :K%2").arg(kind.keyColumns.at(i)).arg(i);
    }
    QString stored;
    try {
        fb::Statement st(tx, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                 .arg(keyed.join(QStringLiteral(" || '|' || ")), kind.table,
                                      where.join(QStringLiteral(" AND "))));
        for (int i = 0; i < parts.size(); ++i)
            st.setParameter(QStringLiteral("K%1").arg(i), parts.at(i));
        st.open();
        if (st.fetch())
            stored = st.value(0).toString();
        st.close();
    } catch (const fb::Error &e) {
        // A key that cannot be the column's type names no record; anything else is the database's.
        if (e.code() != fb::codes::conversion && e.code() != fb::codes::arithmetic)
            throw;
    }
    return stored;
}

static Refused noRecord(const AttachmentKind &kind, const QString &key)
{
    return Refused(QStringLiteral("There is no %1 %2.").arg(kind.label, key));
}

// Throws Refused naming the kind's label and the given key when no record matches it.
QString recordKey(fb::Attachment &db, const AttachmentKind &kind, const QString &key)
{
    fb::Transaction tx(db, snapshot());
    const QString stored = storedKey(tx, kind, key);
    tx.commit();
    if (stored.isNull())
        throw noRecord(kind, key);
    return stored;
}

qint64 add(fb::Attachment &db, const AttachmentKind &kind, const QString &key, const QString &path, qint64 limit,
           const Progress &progress)
{
    const QFileInfo info(path);
    const QString name = shown(path);
    if (!info.exists()) throw Refused(QStringLiteral("%1 does not exist.").arg(name));
    if (info.isDir()) throw Refused(QStringLiteral("%1 is a folder; only files can be attached.").arg(name));
    if (!info.isFile()) throw Refused(QStringLiteral("%1 is not a regular file and cannot be attached.").arg(name));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refused(QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString()));
    const qint64 size = file.size();
    // An empty file and a file over the limit are both refused before any database work.
    if (size == 0) throw Refused(QStringLiteral("%1 is empty; there is nothing to attach.").arg(name));
    if (size > limit) {
        // Rounded alike, the two sizes would read as equal.
        const QString sized = sizeText(size) == sizeText(limit)
                                  ? QStringLiteral("%1 (%2 bytes)").arg(sizeText(size)).arg(size)
                                  : sizeText(size);
        throw Refused(QStringLiteral("%1 is %2, more than the limit of %3 for one file.").arg(name, sized, sizeText(limit)));
    }
    const QString fileName = info.fileName();
    // Resolving the key first means a missing record fails before any blob is written. The stored
    // form is what gets inserted, so it matches the key the table's trigger compares when the
    // record is renamed or deleted.
    const QString stored = recordKey(db, kind, key);

    fb::Transaction tx(db);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QString mediaType;
    qint64 done = 0;
    fb::BlobId content;
    {
        fb::Blob blob(tx);
        QByteArray chunk(kChunk, Qt::Uninitialized);
        for (;;) {
            const qint64 got = file.read(chunk.data(), kChunk);
            if (got < 0) throw Refused(QStringLiteral("%1 could not be read: %2").arg(name, file.errorString()));
            if (got == 0) break;
            // The media type is taken from the file name and the first chunk only.
            if (done == 0)
                mediaType =
                    QMimeDatabase().mimeTypeForFileNameAndData(fileName, QByteArray(chunk.constData(), got)).name();
            done += got;
            // A file that grows past the limit while it is read is stopped, even though its size
            // passed the first check.
            if (done > limit)
                throw Refused(
                    QStringLiteral("%1 grew past the limit of %2 while it was read.").arg(name, sizeText(limit)));
            hash.addData(QByteArrayView(chunk.constData(), got));
            blob.write(chunk.constData(), got);
            // The copy fills the first half of the progress bar, and hashOf fills the second.
            report(progress, qMin(done, size), 2 * size);
        }
        content = blob.close();
    }
    const QByteArray digest = hash.result();
    // After the copy, the bytes read must equal the size when the file was opened, a second read
    // must give the same hash, and the size on disk must be unchanged. Any difference throws
    // before the row is inserted.
    if (done != size || hashOf(file, size, size, progress) != digest || QFileInfo(path).size() != done)
        throw Refused(
            QStringLiteral("%1 changed while it was read; nothing was attached. Try again once it is complete.")
                .arg(name));
    file.close();

    QByteArray thumbnail;
    // Only image media types get a thumbnail; thumbnailOf opens the path again.
    if (mediaType.startsWith(QLatin1String("image/"))) thumbnail = thumbnailOf(path);

    qint64 id = 0;
    {
        fb::Statement st(tx, QStringLiteral("INSERT INTO ATTACHMENT (RECORD_KIND, RECORD_KEY, FILE_NAME, MEDIA_TYPE, "
                                            "FILE_SIZE, SHA256, CONTENT, THUMBNAIL) VALUES (:KIND, :RECORD, :NAME, "
                                            ":TYPE, :SIZE, :SHA, :CONTENT, :THUMB) RETURNING ATTACHMENT_ID"));
        st.setParameter(QStringLiteral("KIND"), kind.name);
        st.setParameter(QStringLiteral("RECORD"), stored);
        st.setParameter(QStringLiteral("NAME"), fileName);
        st.setParameter(QStringLiteral("TYPE"), mediaType);
        st.setParameter(QStringLiteral("SIZE"), done);
        // The digest is stored as lowercase hex, which get compares against the hex of its own
        // hash.
        st.setParameter(QStringLiteral("SHA"), QString::fromLatin1(digest.toHex()));
        st.setParameter(QStringLiteral("CONTENT"), QVariant::fromValue(content));
        st.setParameter(QStringLiteral("THUMB"), thumbnail.isEmpty() ? QVariant() : QVariant(thumbnail));
        st.execute();
        id = st.value(0).toLongLong();
    }
    // Someone may have deleted the record while the file was read: its delete took along only
    // the files committed by then, so this one would be left over.
    if (storedKey(tx, kind, stored).isNull())
        throw noRecord(kind, key);
    tx.commit();
    return id;
}

namespace {

// The columns listed, then the thumbnail or a null.
const char *const kListed = "SELECT ATTACHMENT_ID, FILE_NAME, MEDIA_TYPE, FILE_SIZE, SHA256, NOTE, CREATED_BY, "
                            "CREATED_ON, %1, RECORD_KIND, RECORD_KEY FROM ATTACHMENT ";

// Adds sql, which holds a WHERE and an ORDER BY, to kListed and binds the parameters by name.
// Without thumbnails the column is a null blob, so no thumbnail data is read.
QVector<AttachmentInfo> listed(fb::Attachment &db, const QString &sql, const QVariantMap &parameters, bool thumbnails)
{
    QVector<AttachmentInfo> out;
    // A snapshot, so each thumbnail's blob id stays the row's own while it is read.
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(tx, QString::fromLatin1(kListed).arg(thumbnails ? QStringLiteral("THUMBNAIL")
                                                                         : QStringLiteral("CAST(NULL AS BLOB)")) +
                                 sql);
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            st.setParameter(it.key(), it.value());
        st.open();
        while (st.fetch()) {
            AttachmentInfo a;
            a.id = st.value(0).toLongLong();
            a.fileName = st.value(1).toString();
            a.mediaType = st.value(2).toString();
            a.size = st.value(3).toLongLong();
            a.sha256 = st.value(4).toString();
            a.note = st.value(5).toString();
            a.addedBy = st.value(6).toString();
            a.addedOn = st.value(7).toDateTime();
            if (thumbnails && !st.isNull(8)) a.thumbnail = st.value(8).toByteArray();
            a.kind = st.value(9).toString();
            a.recordKey = st.value(10).toString();
            out.append(a);
        }
        st.close();
    }
    tx.commit();
    return out;
}

} // namespace

QVector<AttachmentInfo> list(fb::Attachment &db, const QString &kind, const QString &key, bool thumbnails)
{
    return listed(db, QStringLiteral("WHERE RECORD_KIND = :KIND AND RECORD_KEY = :RECORD ORDER BY ATTACHMENT_ID"),
                  {{QStringLiteral("KIND"), kind}, {QStringLiteral("RECORD"), key}}, thumbnails);
}

QVector<AttachmentInfo> listWithRecord(fb::Attachment &db, const AttachmentKind &kind, const QString &key)
{
    // Adds the rows of each kind this kind owns, matched by the prefix key + '|' and listed
    // without thumbnails. Key "12" matches "12|1" but not "120|1".
    QVector<AttachmentInfo> out = list(db, kind.name, key);
    for (const AttachmentKind &k : AttachmentKinds::all())
        if (k.owner == kind.name)
            out +=
                listed(db,
                       QStringLiteral("WHERE RECORD_KIND = :KIND AND RECORD_KEY STARTING WITH :PREFIX "
                                      "ORDER BY RECORD_KEY, ATTACHMENT_ID"),
                       {{QStringLiteral("KIND"), k.name}, {QStringLiteral("PREFIX"), key + QLatin1Char('|')}}, false);
    return out;
}

int countWithRecord(fb::Attachment &db, const AttachmentKind &kind, const QString &key)
{
    // Counts the same rows as listWithRecord in one statement. The owned kinds' names go into the
    // SQL as quoted literals.
    QStringList owned;
    for (const AttachmentKind &k : AttachmentKinds::all())
        if (k.owner == kind.name) owned << QStringLiteral("'%1'").arg(k.name);
    QString sql =
        QStringLiteral("SELECT COUNT(*) FROM ATTACHMENT WHERE (RECORD_KIND = :KIND AND RECORD_KEY = :RECORD)");
    if (!owned.isEmpty())
        sql += QStringLiteral(" OR (RECORD_KIND IN (%1) AND RECORD_KEY STARTING WITH :PREFIX)")
                   .arg(owned.join(QLatin1Char(',')));
    int n = 0;
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(tx, sql);
        st.setParameter(QStringLiteral("KIND"), kind.name);
        st.setParameter(QStringLiteral("RECORD"), key);
        st.setParameter(QStringLiteral("PREFIX"), key + QLatin1Char('|'));
        st.open();
        if (st.fetch()) n = st.value(0).toInt();
        st.close();
    }
    tx.commit();
    return n;
}

AttachmentInfo get(fb::Attachment &db, qint64 id, QIODevice &out, const Progress &progress)
{
    AttachmentInfo a;
    fb::Transaction tx(db, snapshot());
    {
        fb::Statement st(tx, QStringLiteral("SELECT RECORD_KIND, RECORD_KEY, FILE_NAME, MEDIA_TYPE, FILE_SIZE, SHA256, "
                                            "NOTE, CREATED_BY, CREATED_ON, CONTENT FROM ATTACHMENT "
                                            "WHERE ATTACHMENT_ID = :ID"));
        st.setParameter(QStringLiteral("ID"), id);
        st.open();
        // A missing id throws before anything is written to out.
        if (!st.fetch())
            throw Refused(QStringLiteral("Attachment %1 is not there; someone may have removed it.").arg(id));
        a.id = id;
        a.kind = st.value(0).toString();
        a.recordKey = st.value(1).toString();
        a.fileName = st.value(2).toString();
        a.mediaType = st.value(3).toString();
        a.size = st.value(4).toLongLong();
        a.sha256 = st.value(5).toString();
        a.note = st.value(6).toString();
        a.addedBy = st.value(7).toString();
        a.addedOn = st.value(8).toDateTime();
        // The content column is decoded to a blob id and read within the same snapshot.
        const fb::BlobId content = fb::Statement::decode(st.columns().at(9), st.rowBuffer()).value<fb::BlobId>();

        fb::Blob blob(tx, content);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray chunk(kChunk, Qt::Uninitialized);
        qint64 done = 0;
        for (;;) {
            const qint64 got = blob.read(chunk.data(), kChunk);
            if (got == 0) break;
            hash.addData(QByteArrayView(chunk.constData(), got));
            if (out.write(chunk.constData(), got) != got)
                throw Refused(QStringLiteral("%1 could not be written: %2").arg(a.fileName, out.errorString()));
            done += got;
            // Progress is measured against the size stored in the row, with qMin keeping a longer
            // blob within the bar.
            report(progress, qMin(done, a.size), a.size);
        }
        blob.close();
        st.close();
        // The length and hash are checked only after the whole blob has been written, so out
        // already holds the bytes when this throws.
        if (done != a.size || QString::fromLatin1(hash.result().toHex()) != a.sha256)
            throw Refused(QStringLiteral("The stored copy of %1 does not match its checksum; it may be damaged.")
                              .arg(a.fileName));
    }
    tx.commit();
    return a;
}

void remove(fb::Attachment &db, qint64 id)
{
    fb::Transaction tx(db);
    qint64 n = 0;
    {
        fb::Statement st(tx, QStringLiteral("DELETE FROM ATTACHMENT WHERE ATTACHMENT_ID = :ID"));
        st.setParameter(QStringLiteral("ID"), id);
        n = st.execute();
    }
    // No deleted row means the attachment is gone. The transaction is rolled back and the error is
    // Refused.
    if (n == 0) {
        tx.rollback();
        throw Refused(QStringLiteral("Attachment %1 is not there; someone may have removed it already.").arg(id));
    }
    tx.commit();
}

// Works in the caller's transaction. It collects the ids of this record's own attachments, not
// those of owned kinds, and then deletes them one by one. A row that vanishes in between throws
// fb::Error with code 0, and the ids deleted so far stay deleted within that transaction.
QVector<qint64> removeWithRecord(fb::Transaction &tx, const AttachmentKind &kind, const QString &key)
{
    QVector<qint64> ids;
    {
        fb::Statement st(tx, QStringLiteral("SELECT ATTACHMENT_ID FROM ATTACHMENT WHERE RECORD_KIND = :KIND AND "
                                            "RECORD_KEY = :KEY"));
        st.setParameter(QStringLiteral("KIND"), kind.name);
        st.setParameter(QStringLiteral("KEY"), key);
        st.open();
        while (st.fetch())
            ids << st.value(0).toLongLong();
        st.close();
    }
    fb::Statement del(tx, QStringLiteral("DELETE FROM ATTACHMENT WHERE ATTACHMENT_ID = :ID"));
    for (const qint64 id : std::as_const(ids)) {
        del.setParameter(QStringLiteral("ID"), id);
        if (del.execute() != 1)
            throw fb::Error(
                0, QStringLiteral("Attachment %1 is not there; someone may have removed it already.").arg(id));
    }
    return ids;
}

void setNote(fb::Attachment &db, qint64 id, const QString &note)
{
    // A note longer than kNoteLength is refused before any transaction opens. An empty note is
    // stored as NULL.
    if (note.size() > kNoteLength)
        throw Refused(QStringLiteral("A note holds at most %1 characters.").arg(kNoteLength));
    fb::Transaction tx(db);
    qint64 n = 0;
    {
        fb::Statement st(tx, QStringLiteral("UPDATE ATTACHMENT SET NOTE = :NOTE WHERE ATTACHMENT_ID = :ID"));
        st.setParameter(QStringLiteral("ID"), id);
        st.setParameter(QStringLiteral("NOTE"), note.isEmpty() ? QVariant() : QVariant(note));
        n = st.execute();
    }
    if (n == 0) {
        tx.rollback();
        throw Refused(QStringLiteral("Attachment %1 is not there; someone may have removed it.").arg(id));
    }
    tx.commit();
}

} // namespace Attachments
