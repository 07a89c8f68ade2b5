// The one output-file writer under the program's own save paths, and the save prompts of the
// message service.
#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "data/Messages.h"
#include "data/OutputFile.h"
#include "fb/Attachment.h"
#include "ui/widgets/QtMessagePresenter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TstOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Messages::resetScript();
        Messages::clearLog();
        Messages::setFilePresenter({});
    }

    // The program's open database, whatever name a save path gives it: nothing is written,
    // and the writer says why.
    void refusesTheOpenDatabase_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("same path") << "db.fdb";
        QTest::newRow("dot-dot") << "sub/../db.fdb";
        QTest::newRow("symbolic link") << "link.pdf";
        QTest::newRow("/proc/self/cwd") << "/proc/self/cwd/db.fdb";
        QTest::newRow("hard link") << "hard.pdf";
    }
    void refusesTheOpenDatabase()
    {
        QFETCH(QString, spelling);
        QTemporaryDir dir;
        const QString db = dir.filePath("db.fdb");
        fb::Attachment att;
        att.create(db, testenv::sysdba());
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(QFile::link(db, dir.filePath("link.pdf")));
        QCOMPARE(::link(QFile::encodeName(db).constData(), QFile::encodeName(dir.filePath("hard.pdf")).constData()), 0);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList had = entries(dir.path());
        const QByteArray bytes = readAll(db);

        const Result<> written = OutputFile::save(spelling, "%PDF-1.4 not a database");
        const QString why = written.error();
        QDir::setCurrent(before);
        QVERIFY(!written);
        QVERIFY2(why.contains("is the open database " + db + " itself"), qPrintable(why));
        QCOMPARE(readAll(db), bytes);
        QCOMPARE(entries(dir.path()), had);
        att.dropDatabase();
    }

    // A file is replaced only by a complete one; a write that is given up leaves it as it was.
    // Through a link the file behind it is replaced and keeps its permissions.
    void replacesOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("report.pdf");
        const QString link = dir.filePath("latest.pdf");
        writeFile(real, "older");
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(QFile::link(real, link));
        {
            OutputFile out(link);
            QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(out.errorString()));
            QCOMPARE(out.write("half of a new"), 13);
            QCOMPARE(entries(dir.path()).size(), 3); // the part beside the target
            QCOMPARE(readAll(real), QByteArray("older"));
        }
        QCOMPARE(readAll(real), QByteArray("older"));
        QCOMPARE(entries(dir.path()), (QStringList{"latest.pdf", "report.pdf"}));

        const QByteArray large(300 * 1024, 'x'); // past the writer's buffer
        const Result<> saved = OutputFile::save(link, large);
        QVERIFY2(saved, qPrintable(saved.error()));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(real), large);
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0640u);
        QCOMPARE(entries(dir.path()), (QStringList{"latest.pdf", "report.pdf"}));
    }

    void failsWithoutWriting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("says");
        QTest::newRow("folder") << "." << "it is a folder";
        QTest::newRow("missing folder") << "no-such-folder/file.csv" << "No such file or directory";
        QTest::newRow("no name") << "" << "no file name was given";
    }
    void failsWithoutWriting()
    {
        QFETCH(QString, target);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const Result<> saved = OutputFile::save(target.isEmpty() ? target : dir.filePath(target), "bytes");
        const QString why = saved.error();
        QVERIFY(!saved);
        QVERIFY2(why.contains(says), qPrintable(why));
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // A named pipe is written into, not replaced by a file.
    void writesAPipeDirectly()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray received;
        std::thread reader([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly)) received = f.readAll();
        });
        const Result<> written = OutputFile::save(fifo, "line one\nline two\n");
        reader.join();
        QVERIFY2(written, qPrintable(written.error()));
        QCOMPARE(received, QByteArray("line one\nline two\n"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    // The default suffix is on the name before the question whether to replace a file, so the
    // question is about the file that will be written; No asks for another name.
    void savePromptAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("answers"); // Messages::Answer, in order
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("asked"); // the files the question named
        const int yes = int(Messages::Answer::Yes);
        const int no = int(Messages::Answer::No);
        QTest::newRow("new name") << QStringList{} << QStringList{"foo"} << QList<int>{} << "foo.xml" << QStringList{};
        QTest::newRow("suffix added, file there, Yes")
            << QStringList{"foo.xml"} << QStringList{"foo"} << QList<int>{yes} << "foo.xml" << QStringList{"foo.xml"};
        QTest::newRow("suffix added, file there, No, another name")
            << QStringList{"foo.xml"} << QStringList{"foo", "bar"} << QList<int>{no} << "bar.xml"
            << QStringList{"foo.xml"};
        QTest::newRow("No, then cancelled")
            << QStringList{"foo.xml"} << QStringList{"foo", ""} << QList<int>{no} << "" << QStringList{"foo.xml"};
        QTest::newRow("typed name there, suffixed one not")
            << QStringList{"foo"} << QStringList{"foo"} << QList<int>{} << "foo.xml" << QStringList{};
        QTest::newRow("own suffix kept")
            << QStringList{"foo.txt"} << QStringList{"foo.txt"} << QList<int>{yes} << "foo.txt" << QStringList{"foo.txt"};
    }
    void savePromptAsksAboutTheFileWritten()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, answers);
        QFETCH(QString, result);
        QFETCH(QStringList, asked);
        QTemporaryDir dir;
        for (const QString &name : existing)
            writeFile(dir.filePath(name), "kept");
        for (const QString &name : typed)
            Messages::answerNextFile(name.isEmpty() ? name : dir.filePath(name));
        for (int a : answers)
            Messages::answerNext(Messages::Answer(a));
        Messages::FilePrompt prompt;
        prompt.save = true;
        prompt.title = "Select XML file";
        prompt.defaultSuffix = "xml";

        QCOMPARE(Messages::askFileName(prompt), result.isEmpty() ? result : dir.filePath(result));
        QStringList named;
        for (const Messages::Message &m : Messages::log()) {
            QCOMPARE(m.title, prompt.title);
            QVERIFY(m.text.endsWith(" already exists.\nDo you want to replace it?"));
            named << QFileInfo(m.text.section(" already exists.", 0, 0)).fileName();
        }
        QCOMPARE(named, asked);
        QCOMPARE(Messages::fileLog().size(), typed.size());
    }

    // The real dialog puts the suffix on a typed name and leaves the question to the service.
    void dialogAddsTheSuffix()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("foo.xml"), "kept");
        Messages::setFilePresenter(&QtMessagePresenter::presentFile);
        Messages::answerNext(Messages::Answer::No);
        // The first dialog gets "foo" typed; the one that asks again after No is cancelled.
        int dialogs = 0;
        QPointer<QFileDialog> first;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Typed into the name field as a user does: selectFile() can lose to the folder the
            // dialog selects when its file list arrives, and the dialog then refuses the accept.
            auto type = [](QFileDialog *d) {
                if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("foo"));
                else
                    d->selectFile(QStringLiteral("foo"));
                static_cast<QDialog *>(d)->accept();
            };
            if (dialog == first) {
                type(dialog);
                return;
            }
            if (++dialogs == 1) {
                first = dialog;
                type(dialog);
            } else {
                dialog->reject();
            }
        });
        driver.start();
        Messages::FilePrompt prompt;
        prompt.save = true;
        prompt.title = "Select XML file";
        prompt.directory = dir.path();
        prompt.defaultSuffix = "xml";
        QCOMPARE(Messages::askFileName(prompt), QString());
        QCOMPARE(dialogs, 2);
        QCOMPARE(Messages::texts(), QStringList{dir.filePath("foo.xml") + " already exists.\nDo you want to replace it?"});
        QCOMPARE(readAll(dir.filePath("foo.xml")), QByteArray("kept"));
    }
};

QTEST_MAIN(TstOutputFile)
#include "tst_outputfile.moc"
