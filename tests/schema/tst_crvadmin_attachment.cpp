/*
 * Runs crvadmin attachment add, list, get and remove as separate processes on a private copy of
 * the sample database. The copy is made once in initTestCase and deleted at the end, and input and
 * output files live in a temporary folder. The main test adds a random photo of just over 3 MB and
 * a small text file to accident 1. It reads the list, fetches the photo back by the id the list
 * shows and compares bytes and SHA-256, then removes it. A table of wrong command lines checks
 * each exit status and error text against the sample template's path.
 */
#include "RunTool.h"
#include "ShellTestDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// "crvadmin attachment" end to end on the sample database: a camera folder in, the same bytes out.
class TstCrvAdminAttachment : public QObject
{
    Q_OBJECT

    using Run = testenv::ToolRun;
    // Path of the database copy that every test in the class shares.
    QString m_db;
    QTemporaryDir m_dir;

    static Run crvadmin(const QStringList &args)
    {
        return testenv::runTool("crvadmin", args, QProcessEnvironment::systemEnvironment());
    }

    // Writes the bytes to a file in the temp folder and returns its path; a failed open or a short
    // write stops the whole run with qFatal.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }

    // The three options that pick one record, which every attachment command below needs:
    // database, kind and record key.
    QStringList record(const QString &kind, const QString &key) const
    {
        return {"--db", m_db, "--kind", kind, "--record", key};
    }

private slots:
    void initTestCase() { m_db = shelldb::copy(true, "attachment-demo"); }
    void cleanupTestCase() { QFile::remove(m_db); }

    void addListGetRemove()
    {
        QByteArray photo(3 * 1024 * 1024 + 5, Qt::Uninitialized);
        // A fixed seed, so the photo's contents are the same on every run.
        QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(photo.data()), photo.size() / 4);
        // Names with a space and with punctuation check that file names pass through the tool as
        // they are.
        const QString first = write("IMG 0001.bin", photo), second = write("notes; 'x'.txt", "site notes\n");
        const QString folder = m_dir.filePath("dir");
        QDir().mkpath(folder);

        // The folder is refused; the two files are added all the same, and the run says it failed.
        Run r =
            crvadmin(QStringList{"attachment", "add"} + record("accident", "1") + QStringList{first, folder, second});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is a folder"), qPrintable(r.err));
        // Exactly two Added lines: one per file, none for the folder.
        QCOMPARE(r.out.count("Added "), 2);

        // The kind given in upper case finds the same record.
        r = crvadmin(QStringList{"attachment", "list"} + record("ACCIDENT", "1"));
        QCOMPARE(r.exitCode, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        // A heading and one line per attachment.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).startsWith("id"));
        const QString sha = QString::fromLatin1(QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex());
        // The photo's line holds its name and byte count and ends with the SHA-256 hex of its
        // bytes, so a bad upload already shows here, before the get.
        QVERIFY2(lines.at(1).contains("IMG 0001.bin") && lines.at(1).contains(QString::number(photo.size())) &&
                     lines.at(1).endsWith(sha),
                 qPrintable(lines.at(1)));
        QVERIFY2(lines.at(2).contains("text/plain"), qPrintable(lines.at(2)));
        // The id is the line's first space-separated field.
        const QString id = lines.at(1).section(' ', 0, 0);

        const QString copy = m_dir.filePath("copy.bin");
        r = crvadmin(QStringList{"attachment", "get"} + record("accident", "1") + QStringList{id, "--out", copy});
        QCOMPARE(r.exitCode, 0);
        QFile back(copy);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // Byte for byte the same as the photo that was written.
        QVERIFY(back.readAll() == photo);

        // An id of another record is not this record's.
        r = crvadmin(QStringList{"attachment", "remove"} + record("person", "Helen   Marsh") + QStringList{id});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("has no attachment " + id), qPrintable(r.err));

        r = crvadmin(QStringList{"attachment", "remove"} + record("accident", "1") + QStringList{id});
        QCOMPARE(r.exitCode, 0);
        r = crvadmin(QStringList{"attachment", "list"} + record("accident", "1"));
        // After the photo's removal, the heading and the text file's line remain.
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 2);
    }

    // Status 2 is for a line the tool rejects as written, and 1 for a record that does not exist;
    // each message is a piece of stderr.
    void wrongLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString db = shelldb::templatePath(true);
        QTest::newRow("no action") << QStringList{"attachment", "--db", db} << 2 << "needs one of add";
        QTest::newRow("unknown kind") << QStringList{"attachment", "list", "--db", db, "--kind", "car", "--record", "1"}
                                      << 2 << "there is no kind car";
        QTest::newRow("no record") << QStringList{"attachment", "list", "--db", db, "--kind", "accident"} << 2
                                   << "--record";
        QTest::newRow("get without --out")
            << QStringList{"attachment", "get", "--db", db, "--kind", "accident", "--record", "1", "1"} << 2 << "--out";
        // --out naming the database file itself is refused.
        QTest::newRow("get into the database")
            << QStringList{"attachment", "get", "--db", db, "--kind", "accident", "--record", "1", "1", "--out", db}
            << 2 << "names a Firebird database";
        QTest::newRow("missing record") << QStringList{"attachment", "list",     "--db",     db,
                                                       "--kind",     "accident", "--record", "4242"}
                                        << 1 << "There is no accident 4242";
    }
    void wrongLines()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run r = crvadmin(args);
        QCOMPARE(r.exitCode, status);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TstCrvAdminAttachment)
#include "tst_crvadmin_attachment.moc"
