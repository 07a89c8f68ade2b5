// Files kept with records: stored whole or not at all, read back byte for byte, gone with
// their record, refused to VIEWER by the server, and added by two users at once.
#include "SchemaDb.h"
#include "ServerLogin.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/OutputFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <unistd.h>

namespace {

// Fills the array four bytes at a time from a generator seeded with seed, so the same seed gives
// the same content on every run. The zero to three bytes after the last whole word get their own
// index as their value. For example, size 1024 * 1024 + 3 fills 262144 words and then sets the
// last three bytes.
QByteArray randomBytes(qint64 size, quint32 seed)
{
    // Zero-filling is skipped because every byte is written below.
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator g(seed);
    g.fillRange(reinterpret_cast<quint32 *>(b.data()), size / 4);
    // Starts at the first byte not covered by whole words. For size 10, the words cover bytes 0 to
    // 7, and bytes 8 and 9 are set to 8 and 9.
    for (qint64 i = size / 4 * 4; i < size; ++i)
        b[i] = char(i);
    return b;
}

// Writes the bytes to name inside dir and returns the full path. Overwriting an existing name is
// allowed, since several tests reuse the same directory.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A failed open or a short write stops the whole run, so no test goes on with a missing or
    // partial file. An empty array writes 0 of 0 bytes and passes, which the "empty" row relies
    // on.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The first record of the kind in the sample database, as its key is stored.
QString firstKey(SchemaDb &db, const AttachmentKind &k)
{
    // Each key column is cast to text. With two columns A and B the expression becomes CAST(A AS
    // VARCHAR(200)) || '|' || CAST(B AS VARCHAR(200)), which is the '|'-joined form the key is
    // stored in.
    QStringList parts;
    for (const QString &c : k.keyColumns)
        parts << QStringLiteral("CAST(%1 AS VARCHAR(200))").arg(c);
    // ORDER BY 1 sorts on that joined text, so "first" means the lowest key as text, not as a
    // number.
    return db.scalar(QStringLiteral("SELECT FIRST 1 %1 FROM %2 ORDER BY 1").arg(parts.join(" || '|' || "), k.table))
        .toString();
}

// Streams one attachment into memory through a QBuffer and returns its bytes. Anything
// Attachments::get throws reaches the caller, which removeAndNoteNeedTheRow relies on.
QByteArray fetch(fb::Attachment &att, qint64 id)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    // The buffer must be open for writing before get writes to it.
    out.open(QIODevice::WriteOnly);
    Attachments::get(att, id, out);
    return bytes;
}

// An unknown kind name stops the run instead of dereferencing null.
const AttachmentKind &kind(const char *name)
{
    const AttachmentKind *k = AttachmentKinds::find(QLatin1String(name));
    if (!k) qFatal("no kind %s", name);
    return *k;
}

} // namespace

// One temporary directory serves the whole object, data functions included, and is removed when
// the object is destroyed.
class TestAttachments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void everyKindKeepsFiles_data();
    void everyKindKeepsFiles();
    void keySpeltAnyWayIsStoredOneWay();
    void refusedFilesLeaveNothing_data();
    void refusedFilesLeaveNothing();
    void largeFileAndCancel();
    void fileChangedWhileReadIsRefused();
    void pictureTurnedByItsOrientation();
    void deletedAndRenamedRecordsTakeTheirFiles();
    void trailLogsNamesNotContent();
    void removeAndNoteNeedTheRow();
    void viewerIsRefusedByTheServer();
    void twoUsersAddToOneRecordAtOnce();
    void recordDeletedWhileAFileIsAdded();
};

// Adds one row per kind, labelled with the kind's label and carrying its name, so every kind is
// covered without listing them here.
void TestAttachments::everyKindKeepsFiles_data()
{
    QTest::addColumn<QString>("kind");
    for (const AttachmentKind &k : AttachmentKinds::all())
        QTest::newRow(qPrintable(k.label)) << k.name;
}

void TestAttachments::everyKindKeepsFiles()
{
    QFETCH(QString, kind);
    // No null check: every name comes from AttachmentKinds::all() in the data function.
    const AttachmentKind &k = *AttachmentKinds::find(kind);
    SchemaDb db(true);
    const QString key = firstKey(db, k);
    QVERIFY(!key.isEmpty());
    // Any characters a file system allows, blanks, quotes and the key separator included.
    const QString name = QStringLiteral("Scène 'du' \"site\" | №1 .txt");
    const QByteArray bytes = "first line\nsecond line\n";
    const qint64 id = Attachments::add(db.attachment(), k, key, writeFile(m_dir, name, bytes));

    // The record must hold exactly one attachment, the one just added.
    const QVector<AttachmentInfo> listed = Attachments::list(db.attachment(), k.name, key);
    QCOMPARE(listed.size(), 1);
    const AttachmentInfo &a = listed.first();
    QCOMPARE(a.id, id);
    QCOMPARE(a.fileName, name);
    QCOMPARE(a.size, bytes.size());
    QCOMPARE(a.mediaType, QStringLiteral("text/plain"));
    // The stored hash must be the lowercase hex SHA-256 of the content, as toHex produces.
    QCOMPARE(a.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(a.addedBy, QStringLiteral("SYSDBA"));
    QVERIFY(a.addedOn.isValid());
    // The content read back must equal what was written, byte for byte.
    QCOMPARE(fetch(db.attachment(), id), bytes);
}

// "007" names record 7: the key is stored as the record spells it, so its triggers find it.
void TestAttachments::keySpeltAnyWayIsStoredOneWay()
{
    SchemaDb db(true);
    const AttachmentKind &acc = kind("accident");
    const QString key = firstKey(db, acc);
    const QString path = writeFile(m_dir, "a.txt", "a");
    // Stored with two leading zeros, but listed under the plain key.
    Attachments::add(db.attachment(), acc, QStringLiteral("00") + key, path);
    QCOMPARE(Attachments::list(db.attachment(), acc.name, key).size(), 1);
    // A key that is not a number is refused with Refused, as is 999999.
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused, Attachments::add(db.attachment(), acc, "seven", path));
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused, Attachments::add(db.attachment(), acc, "999999", path));
}

void TestAttachments::refusedFilesLeaveNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // The file is 2049 bytes, one over the 2048 limit passed to add in the test. Both values round
    // to "2.0 KB", which is why the message must also give the exact byte count.
    const QString big = writeFile(m_dir, "big.bin", QByteArray(2048 + 1, 'x'));
    const QString locked = writeFile(m_dir, "locked.txt", "secret");
    // Only the owner's write permission is left, so the owner cannot read the file.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    QDir(m_dir.path()).mkdir("folder");
    QTest::newRow("missing") << m_dir.filePath("nothing.txt") << "does not exist";
    QTest::newRow("folder") << m_dir.filePath("folder") << "is a folder";
    // An empty brace list writes a zero-byte file.
    QTest::newRow("empty") << writeFile(m_dir, "empty.txt", {}) << "is empty";
    QTest::newRow("over the limit") << big << "is 2.0 KB (2049 bytes), more than the limit of 2.0 KB";
    QTest::newRow("unreadable") << locked << "cannot be read";
}

void TestAttachments::refusedFilesLeaveNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    // Root ignores file permissions, so this row could not fail there.
    if (QTest::currentDataTag() == QLatin1String("unreadable") && geteuid() == 0) QSKIP("root reads every file");
    SchemaDb db(true);
    const AttachmentKind &acc = kind("accident");
    try {
        Attachments::add(db.attachment(), acc, firstKey(db, acc), file, 2048);
        QFAIL("added");
    } catch (const Attachments::Refused &e) {
        // The message must name both the reason and the path in native separators.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)), qPrintable(e.message()));
    }
    // No refusal may leave a row behind.
    QCOMPARE(db.count("ATTACHMENT"), 0);
}

// 20 MB goes in and comes out through the output-file writer exactly; a cancelled add saves nothing.
void TestAttachments::largeFileAndCancel()
{
    SchemaDb db(true);
    const AttachmentKind &eq = kind("equipment");
    const QString key = firstKey(db, eq);
    // 20 MiB is 20971520 bytes, a multiple of four, so only whole words are filled.
    const QByteArray bytes = randomBytes(20 * 1024 * 1024, 41);
    const QString path = writeFile(m_dir, "certificate.pdf", bytes);

    int calls = 0;
    // The callback returns true for calls one to four and false on the fifth, so add throws
    // Cancelled partway through.
    QVERIFY_THROWS_EXCEPTION(Attachments::Cancelled,
                             Attachments::add(db.attachment(), eq, key, path, Attachments::kDefaultLimit,
                                              [&](qint64, qint64) { return ++calls < 5; }));
    // The cancelled add must have stored nothing.
    QCOMPARE(db.count("ATTACHMENT"), 0);

    qint64 last = 0, total = 0;
    const qint64 id =
        Attachments::add(db.attachment(), eq, key, path, Attachments::kDefaultLimit, [&](qint64 done, qint64 all) {
            last = done;
            total = all;
            return true;
        });
    // The last progress call must report all bytes done.
    QCOMPARE(last, total);
    const QString target = m_dir.filePath("copy.pdf");
    OutputFile out(target);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The size get reports must equal the original length.
    QCOMPARE(Attachments::get(db.attachment(), id, out).size, bytes.size());
    // Only after commit is the target file read back and compared.
    QVERIFY(out.commit());
    QFile back(target);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QVERIFY(back.readAll() == bytes);
}

void TestAttachments::fileChangedWhileReadIsRefused()
{
    SchemaDb db(true);
    const AttachmentKind &eq = kind("equipment");
    const QByteArray bytes = randomBytes(2 * 1024 * 1024, 7);
    const QString path = writeFile(m_dir, "growing.jpg", bytes);
    // The flag makes only the first progress call change the file.
    bool changed = false;
    try {
        Attachments::add(db.attachment(), eq, firstKey(db, eq), path, Attachments::kDefaultLimit, [&](qint64, qint64) {
            if (!changed) {
                // Same size, other bytes: only the hash can tell.
                QFile f(path);
                // Bytes already read: what is stored would be half old, half new.
                if (f.open(QIODevice::ReadWrite)) f.write("0123456789");
                // Opening ReadWrite does not truncate, so the file stays 2 MiB with its first ten
                // bytes replaced.
                changed = true;
            }
            return true;
        });
        QFAIL("added");
    } catch (const Attachments::Refused &e) {
        QVERIFY2(e.message().contains("changed while it was read"), qPrintable(e.message()));
    }
    // The changed file leaves no row.
    QCOMPARE(db.count("ATTACHMENT"), 0);
}

// A camera's portrait photo is stored landscape with an orientation tag; its thumbnail stands up.
void TestAttachments::pictureTurnedByItsOrientation()
{
    // The picture is landscape, 400 wide and 200 high.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&b, "JPEG"));
    }
    // An Exif block right after the start of image: one entry, Orientation (0x0112) = 6, which
    // means the picture is to be turned 90 degrees clockwise.
    const QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    // Inserted after the two-byte start-of-image marker, where the Exif block belongs.
    jpeg.insert(2, exif);
    const QString path = writeFile(m_dir, "scene.jpg", jpeg);
    QImageReader raw(path);
    // Qt reads the tag, so the file under test really carries the orientation.
    QCOMPARE(raw.transformation(), QImageIOHandler::TransformationRotate90);

    SchemaDb db(true);
    const AttachmentKind &acc = kind("accident");
    const QString key = firstKey(db, acc);
    Attachments::add(db.attachment(), acc, key, path);
    // The true argument asks list for thumbnails. Without it the thumbnail is empty, as the last
    // check shows.
    const AttachmentInfo a = Attachments::list(db.attachment(), acc.name, key, true).first();
    QCOMPARE(a.mediaType, QStringLiteral("image/jpeg"));
    QVERIFY(a.isPicture());
    const QImage thumb = QImage::fromData(a.thumbnail);
    // The 400 by 200 picture turned upright is 200 by 400, so the thumbnail is half as wide as it
    // is high, with its longer side at kThumbnailSize.
    QCOMPARE(thumb.size(), QSize(Attachments::kThumbnailSize / 2, Attachments::kThumbnailSize));
    QVERIFY(Attachments::list(db.attachment(), acc.name, key).first().thumbnail.isEmpty());
}

// A deleted accident takes its own files and its injured persons' along in its transaction; a
// renamed location keeps its files.
void TestAttachments::deletedAndRenamedRecordsTakeTheirFiles()
{
    SchemaDb db(true);
    const AttachmentKind &acc = kind("accident"), &inj = kind("injured-person"), &loc = kind("location");
    const QString accident = firstKey(db, acc), injured = firstKey(db, inj), location = firstKey(db, loc);
    // The injured person's key begins with its accident's key and the separator.
    QVERIFY(injured.startsWith(accident + "|"));
    const QString path = writeFile(m_dir, "photo.txt", "x");
    // The same file added twice gives two separate rows.
    for (int i = 0; i < 2; ++i)
        Attachments::add(db.attachment(), acc, accident, path);
    Attachments::add(db.attachment(), inj, injured, path);
    Attachments::add(db.attachment(), loc, location, path);
    // The accident count of 3 is its own two files plus its injured person's one.
    QCOMPARE(Attachments::countWithRecord(db.attachment(), acc, accident), 3);
    QCOMPARE(Attachments::countWithRecord(db.attachment(), inj, injured), 1);

    // The first aid and actions that name the accident would keep it.
    db.exec(QStringLiteral("UPDATE FIRST_AID_TREATMENT SET CRV_ACCIDENT_NBR = NULL"));
    // The accident key is put into the SQL unquoted, as a number.
    db.exec(QStringLiteral("DELETE FROM ACTION_LIST WHERE ACCIDENT_NBR = %1").arg(accident));
    db.exec(QStringLiteral("DELETE FROM ACCIDENT WHERE ACCIDENT_NBR = %1").arg(accident));
    // The delete removed the files of both the accident and its injured person.
    QCOMPARE(db.count("ATTACHMENT WHERE RECORD_KIND IN ('ACCIDENT', 'ACCIDENT_INJURED_PERSON')"), 0);

    // The location's name is its key. The new name is listed below, and the old one is bound as a
    // parameter.
    db.exec(QStringLiteral("UPDATE LOCATION SET LOCATION_NAME = 'Moved yard' WHERE LOCATION_NAME = :L"),
            {{"L", location}});
    QCOMPARE(Attachments::list(db.attachment(), loc.name, "Moved yard").size(), 1);
    // Of the four files, only the location's remains.
    QCOMPARE(db.count("ATTACHMENT"), 1);
}

void TestAttachments::trailLogsNamesNotContent()
{
    SchemaDb db(true);
    // The test turns the audit trail on in the options.
    db.exec("UPDATE OPTIONS SET LOG = 'Yes'");
    const AttachmentKind &p = kind("person");
    const QString key = firstKey(db, p);
    const qint64 id = Attachments::add(db.attachment(), p, key, writeFile(m_dir, "letter.txt", "Dear Sir"));
    Attachments::remove(db.attachment(), id);
    const QString where =
        QStringLiteral("AUDIT_LOG WHERE TABLE_NAME = 'ATTACHMENT' AND OPERATION = '%1' AND COLUMN_NAME = '%2'");
    for (const char *op : {"INSERT", "DELETE"}) {
        // COALESCE takes NEW_VALUE for the insert and OLD_VALUE for the delete. The size '8' is
        // the length of "Dear Sir".
        QCOMPARE(db.count(where.arg(op, "FILE_NAME") + " AND COALESCE(NEW_VALUE, OLD_VALUE) = 'letter.txt'"), 1);
        QCOMPARE(db.count(where.arg(op, "FILE_SIZE") + " AND COALESCE(NEW_VALUE, OLD_VALUE) = '8'"), 1);
        QCOMPARE(db.count(where.arg(op, "SHA256")), 1);
        // Neither the content nor the thumbnail may ever appear in the trail.
        QCOMPARE(db.count(where.arg(op, "CONTENT")), 0);
        QCOMPARE(db.count(where.arg(op, "THUMBNAIL")), 0);
    }
}

// Someone else removed the file meanwhile: neither a second remove nor a note counts as done.
void TestAttachments::removeAndNoteNeedTheRow()
{
    SchemaDb db(true);
    const AttachmentKind &p = kind("person");
    const QString key = firstKey(db, p);
    const qint64 id = Attachments::add(db.attachment(), p, key, writeFile(m_dir, "n.txt", "n"));
    Attachments::setNote(db.attachment(), id, QStringLiteral("Signed copy"));
    QCOMPARE(Attachments::list(db.attachment(), p.name, key).first().note, QStringLiteral("Signed copy"));
    // A note one character over kNoteLength is refused.
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused,
                             Attachments::setNote(db.attachment(), id, QString(Attachments::kNoteLength + 1, 'n')));
    Attachments::remove(db.attachment(), id);
    // Once the row is gone, remove, setNote and fetch each throw Refused.
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused, Attachments::remove(db.attachment(), id));
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused, Attachments::setNote(db.attachment(), id, "late"));
    QVERIFY_THROWS_EXCEPTION(Attachments::Refused, fetch(db.attachment(), id));
}

void TestAttachments::viewerIsRefusedByTheServer()
{
    REQUIRE_SERVER();
    const QString file = shelldb::serverCopy();
    // Six uppercase hex characters from a new UUID keep the user names distinct between runs.
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
    const QString viewer = "CRVT_AV_" + suffix, writer = "CRVT_AW_" + suffix;
    shelldb::serverUser(file, viewer, "pw", "VIEWER");
    shelldb::serverUser(file, writer, "pw", "SYSUSER");
    const AttachmentKind &acc = kind("accident");
    const QString path = writeFile(m_dir, "v.txt", "viewer");

    fb::Attachment w, v;
    w.attach(testenv::serverPath(file), fb::ConnectParams{writer, "pw", "SYSUSER"});
    v.attach(testenv::serverPath(file), fb::ConnectParams{viewer, "pw", "VIEWER"});
    QVERIFY(Attachments::canWrite(w));
    QVERIFY(!Attachments::canWrite(v));
    // A viewer can still work out the stored key of record "1".
    const QString key = Attachments::recordKey(v, acc, "1");
    const qint64 id = Attachments::add(w, acc, key, path);
    // addedBy is the writer's user name.
    QCOMPARE(Attachments::list(v, acc.name, key).first().addedBy, writer);
    // The viewer may read the content.
    QCOMPARE(fetch(v, id), QByteArray("viewer"));

    // Returns the server's error code, or 0 when f does not throw, so an allowed write fails the
    // comparison.
    const auto refused = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const fb::Error &e) {
            return e.code();
        }
        return 0L;
    };
    // The server itself refuses each write, not just the client-side canWrite check.
    QCOMPARE(refused([&] { Attachments::add(v, acc, key, path); }), fb::codes::noPermission);
    QCOMPARE(refused([&] { Attachments::setNote(v, id, "mine"); }), fb::codes::noPermission);
    QCOMPARE(refused([&] { Attachments::remove(v, id); }), fb::codes::noPermission);
    // The refused calls changed nothing: there is still one file, and it has no note.
    QCOMPARE(Attachments::list(w, acc.name, key).size(), 1);
    QVERIFY(Attachments::list(w, acc.name, key).first().note.isEmpty());
    v.detach();
    w.detach();
}

// While one user's file is still streaming into its transaction, another adds to the same
// record and commits: both files are kept, each whole.
void TestAttachments::twoUsersAddToOneRecordAtOnce()
{
    REQUIRE_SERVER();
    const QString file = shelldb::serverCopy();
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
    const QString a = "CRVT_A1_" + suffix, b = "CRVT_A2_" + suffix;
    shelldb::serverUser(file, a, "pw", "SYSUSER");
    shelldb::serverUser(file, b, "pw", "SUPERVISOR");
    const AttachmentKind &acc = kind("accident");
    // The second size, 1 MiB + 3, also exercises the tail bytes in randomBytes.
    const QByteArray first = randomBytes(3 * 1024 * 1024, 1), second = randomBytes(1024 * 1024 + 3, 2);
    const QString firstPath = writeFile(m_dir, "first.bin", first), secondPath = writeFile(m_dir, "second.bin", second);

    fb::Attachment one, two;
    one.attach(testenv::serverPath(file), fb::ConnectParams{a, "pw", "SYSUSER"});
    two.attach(testenv::serverPath(file), fb::ConnectParams{b, "pw", "SUPERVISOR"});
    const QString key = Attachments::recordKey(one, acc, "1");
    qint64 secondId = 0;
    const qint64 firstId =
        Attachments::add(one, acc, key, firstPath, Attachments::kDefaultLimit, [&](qint64 done, qint64) {
            // On the first progress call after some bytes are sent, the other connection adds and
            // commits a whole file. The nonzero secondId keeps that to one add.
            if (done > 0 && secondId == 0) secondId = Attachments::add(two, acc, key, secondPath);
            return true;
        });
    // Both adds succeed, and the test requires the first add, which started earlier, to end with
    // the larger id.
    QVERIFY(secondId > 0 && firstId > secondId);
    const QVector<AttachmentInfo> listed = Attachments::list(two, acc.name, key);
    // List returns the second user's file first.
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(0).addedBy, b);
    QCOMPARE(listed.at(1).addedBy, a);
    // Each connection reads the file the other one stored, and it must be intact.
    QCOMPARE(fetch(two, firstId), first);
    QCOMPARE(fetch(one, secondId), second);
    one.detach();
    two.detach();
}

// One user deletes the record while another's file is still streaming in: the file is refused
// instead of being left over without its record.
void TestAttachments::recordDeletedWhileAFileIsAdded()
{
    REQUIRE_SERVER();
    const QString file = shelldb::serverCopy();
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
    const QString a = "CRVT_D1_" + suffix, b = "CRVT_D2_" + suffix;
    shelldb::serverUser(file, a, "pw", "SYSUSER");
    shelldb::serverUser(file, b, "pw", "SUPERVISOR");
    const AttachmentKind &eq = kind("equipment");
    const QString path = writeFile(m_dir, "plate.bin", randomBytes(2 * 1024 * 1024, 5));

    fb::Attachment one, two;
    one.attach(testenv::serverPath(file), fb::ConnectParams{a, "pw", "SYSUSER"});
    two.attach(testenv::serverPath(file), fb::ConnectParams{b, "pw", "SUPERVISOR"});
    {
        fb::Transaction tx(two);
        // The equipment is created and committed before either add, so both connections can see
        // it.
        two.executeImmediate(tx, "INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS) VALUES ('TMP-1', 'In Use')");
        tx.commit();
    }
    // This earlier file belongs to the same equipment and goes when it is deleted.
    Attachments::add(two, eq, "TMP-1", writeFile(m_dir, "first.txt", "kept until the delete"));
    bool deleted = false;
    try {
        Attachments::add(one, eq, "TMP-1", path, Attachments::kDefaultLimit, [&](qint64, qint64) {
            if (!deleted) {
                fb::Transaction tx(two);
                // On the first progress call, the other connection deletes the equipment and
                // commits while the file is still streaming in.
                two.executeImmediate(tx, "DELETE FROM EQUIPMENT WHERE EQUIPMENT_ID = 'TMP-1'");
                tx.commit();
                deleted = true;
            }
            return true;
        });
        QFAIL("added");
    } catch (const Attachments::Refused &e) {
        // The message must name the missing record.
        QVERIFY2(e.message().contains("There is no equipment TMP-1"), qPrintable(e.message()));
    }
    // Proves the delete really happened during the add.
    QVERIFY(deleted);
    // Neither the earlier file nor the streamed one is left.
    QCOMPARE(Attachments::list(two, eq.name, "TMP-1").size(), 0);
    one.detach();
    two.detach();
}

// Runs every private slot in declaration order, and each data-driven one once per row, without a
// GUI application.
QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
