// Several users at once on the server, each a process of its own with the program's data
// module: they save the notes of their own actions and other values of everyone's, keep their
// lists open without reading them again, and look at the notes those lists show. Every save
// that was reported as saved must be in its row, and no row may ever show another row's text.
//
// The same executable is the writer: tst_memosoak --writer INDEX WRITERS SECONDS DATABASE USER
// PASSWORD ROLE FIRST LAST. CRV_SOAK_SECONDS lengthens the run (default 100 seconds).
#include "DmFixture.h"
#include "Runs.h"
#include "TestEnv.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Error.h"
#include "fb/Statement.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

// Every text saved starts with the number of the row it was saved to.
int rowNamed(const QString &text)
{
    // The pattern is compiled once and shared by every call, and it matches only at the very start
    // of the text. For example, "[row 57] writer 2 save 9" gives 57, while an empty or untagged
    // text gives -1, which never equals a real row number and so counts as misplaced.
    static const QRegularExpression tag(QStringLiteral("^\\[row (\\d+)\\]"));
    const QRegularExpressionMatch m = tag.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Each writer keeps these counts and prints them, in this field order, on its "figures" line; the
// test adds the counts of all writers up field by field.
struct Figures
{
    int saves = 0;     // texts reported as saved
    int lost = 0;      // of those, not in the row read straight after, or at the end
    int misplaced = 0; // texts shown or found in a row they were not saved to
    int others = 0;    // saves of another value of someone else's row
    int refused = 0;   // saves refused (changed or locked by someone else)
    int glances = 0;   // texts looked at in a list not read again
};

int runWriter(const QStringList &a)
{
    // The arguments after "--writer" are index, writers, seconds, database, user, password, role,
    // first and last.
    if (a.size() != 9) {
        std::fprintf(stderr, "writer: 9 arguments expected\n");
        return 2;
    }
    const int me = a[0].toInt(), writers = a[1].toInt(), seconds = a[2].toInt();
    const int first = a[7].toInt(), last = a[8].toInt();
    Figures f;
    // Holds the last text this writer saved to each row; QMap keeps the rows in ascending order
    // for the "last" lines printed at the end.
    QMap<int, QString> lastSaved;
    // A refused save asks whether to reload; nobody answers, as nobody would at a full desk.
    Messages::setPresenter([](const Messages::Message &m) { return Messages::cautiousAnswer(m.buttons); });
    try {
        TDMod dm;
        dm.attach(a[3], fb::ConnectParams{a[4], a[5], a[6]});
        Dataset *act = dm.pFIBDataSetAction;
        act->open();
        // The whole list is read once here; rows are only read again on requery, so the glances
        // below look at values held since the last read.
        act->fetchAll();
        const int nbrField = act->fieldIndex(QStringLiteral("ACTION_NBR"));
        const int notesField = act->fieldIndex(QStringLiteral("NOTES"));
        // The seed comes from the writer index, so each writer draws a different sequence and
        // reruns repeat it; writer 2, for example, seeds 2*7919+17 = 15855.
        QRandomGenerator rnd(quint32(me * 7919 + 17));
        QElapsedTimer clock;
        clock.start();
        int serial = 0;
        // The 1000LL keeps the millisecond limit from overflowing int on long runs.
        while (clock.elapsed() < seconds * 1000LL) {
            // Clearing the log each round leaves only this round's messages for the Abort report
            // below.
            Messages::clearLog();
            // pick runs from 0 to 19: 0, one round in twenty, reads the list again and starts the
            // next round; the other values also choose the extra PRIORITY changes below.
            const int pick = int(rnd.bounded(20));
            if (pick == 0) {
                runs([&] { act->requery(); });
                continue;
            }
            // Three glances per round at random held rows; only rows in the soak range are
            // checked, because other rows carry no tag.
            for (int i = 0; i < 3 && act->rowCount() > 0; ++i) {
                const int row = int(rnd.bounded(act->rowCount()));
                const int nbr = act->valueAt(row, nbrField).toInt();
                const QString shown = act->valueAt(row, notesField).toString();
                ++f.glances;
                if (nbr >= first && nbr <= last && rowNamed(shown) != nbr) {
                    ++f.misplaced;
                    std::fprintf(stderr, "row %d shows %s\n", nbr, qPrintable(shown));
                }
            }
            // Uniform over first..last inclusive; with first 101 and last 150 it is 101 plus
            // 0..49.
            const int nbr = first + int(rnd.bounded(last - first + 1));
            if (!act->locate(QStringLiteral("ACTION_NBR"), nbr))
                continue;
            // Rows are dealt round-robin: with 5 writers, writer 2 owns first+2, first+7 and so
            // on. No two writers save notes to the same row, so a row's final text must be its
            // owner's last save.
            if ((nbr - first) % writers == me) {
                const QString text = QStringLiteral("[row %1] writer %2 save %3").arg(nbr).arg(me).arg(++serial);
                act->setValue(QStringLiteral("NOTES"), text);
                // Picks 3, 6, ..., 18 also change PRIORITY in the same save, mixing a text change
                // with another field.
                if (pick % 3 == 0)
                    act->setValue(QStringLiteral("PRIORITY"), QStringLiteral("Medium"));
                // cancel drops the refused values so they are not carried into the next round's
                // edit.
                if (!runs([&] { act->post(); })) {
                    ++f.refused;
                    act->cancel();
                    continue;
                }
                // Only a post that went through counts and becomes this row's last save.
                ++f.saves;
                lastSaved[nbr] = text;
                // Reads the row from the database rather than from the held list, so a save that
                // landed elsewhere shows up at once.
                const QString now =
                    shelldb::Sql(dm.pFIBDatabase)
                        .scalar(QStringLiteral("SELECT NOTES FROM ACTION_LIST WHERE ACTION_NBR = %1").arg(nbr))
                        .toString();
                if (now != text) {
                    ++f.lost;
                    std::fprintf(stderr, "saved to row %d: %s; the row holds %s\n", nbr, qPrintable(text), qPrintable(now));
                }
            } else {
                // Only PRIORITY changes on a row another writer owns; NOTES stays as held, so if
                // this save wrote that held text back, the owner's newer text would go and show as
                // lost.
                act->setValue(QStringLiteral("PRIORITY"), pick % 2 ? QStringLiteral("Low") : QStringLiteral("High"));
                if (runs([&] { act->post(); })) {
                    ++f.others;
                } else {
                    ++f.refused;
                    act->cancel();
                }
            }
            // Pause of 0 to 2 ms between rounds.
            QThread::msleep(rnd.bounded(3));
        }
        // Reached only when the time is up; an error skips this and exits with 3.
        act->close();
        dm.detach();
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "writer %d: %s\n", me, qPrintable(e.text()));
        return 3;
    } catch (const Abort &) {
        // The texts logged in this round show which message stopped the writer.
        std::fprintf(stderr, "writer %d stopped by an error shown: %s\n", me,
                     qPrintable(Messages::texts().join(QLatin1Char('|'))));
        return 3;
    }
    // Output read by the test: one "last ROW TEXT" line per row saved, then the six counts.
    for (auto it = lastSaved.cbegin(); it != lastSaved.cend(); ++it)
        std::printf("last %d %s\n", it.key(), qPrintable(it.value()));
    std::printf("figures %d %d %d %d %d %d\n", f.saves, f.lost, f.misplaced, f.others, f.refused, f.glances);
    return 0;
}

} // namespace

// Builds a new database with demo data and two login users, runs the writers as child processes
// and checks every soak row afterwards.
class TstMemoSoak : public QObject
{
    Q_OBJECT

    QString m_file;
    QString m_suffix;
    // SYSDBA attachment used for setup, checks and dropping the database.
    std::unique_ptr<fb::Attachment> m_admin;

    // Each statement commits in its own transaction, so the writers see it.
    void exec(const QString &sql)
    {
        fb::Transaction tx(*m_admin);
        m_admin->executeImmediate(tx, sql);
        tx.commit();
    }
    QVariant scalar(const QString &sql)
    {
        fb::Transaction tx(*m_admin);
        fb::Statement s(tx, sql);
        s.execute();
        const QVariant v = s.value(0);
        tx.commit();
        return v;
    }
    // Role SUPERVISOR with suffix AB12CD34 gives SOAK_SUP_AB12CD34, and SYSUSER gives
    // SOAK_SYS_AB12CD34, so each role has its own user and the suffix keeps runs apart on one
    // server.
    QString user(const QString &role) const { return QStringLiteral("SOAK_%1_%2").arg(role.left(3), m_suffix); }

private slots:
    void initTestCase()
    {
        REQUIRE_SERVER();
        // Eight upper-case hex characters of a new UUID.
        m_suffix = QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
        m_file = testenv::newDatabasePath(QStringLiteral("memosoak"));
        m_admin = std::make_unique<fb::Attachment>();
        m_admin->create(testenv::serverPath(m_file),
                        fb::ConnectParams{QStringLiteral("SYSDBA"), testenv::sysdbaPassword(), QString()});
        DatabaseCreator::applySchema(*m_admin);
        DatabaseCreator::applyDemo(*m_admin);
        for (const QString &role : {QStringLiteral("SUPERVISOR"), QStringLiteral("SYSUSER")}) {
            // The password is "pw" plus the suffix, the same string each writer is given.
            exec(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD 'pw%2'").arg(user(role), m_suffix));
            exec(QStringLiteral("GRANT %1 TO %2").arg(role, user(role)));
        }
    }

    void cleanupTestCase()
    {
        // Stays null when the server requirement skipped set-up, leaving nothing to clean.
        if (!m_admin)
            return;
        for (const QString &role : {QStringLiteral("SUPERVISOR"), QStringLiteral("SYSUSER")}) {
            // A failed drop of one user is ignored so the other user and the database are still
            // dropped.
            try {
                exec(QStringLiteral("DROP USER %1").arg(user(role)));
            } catch (const fb::Error &) {
            }
        }
        // If the database cannot be dropped, detaching still ends the attachment.
        try {
            m_admin->dropDatabase();
        } catch (const fb::Error &) {
            m_admin->detach();
        }
    }

    void writersKeepEveryTextInItsRow()
    {
        const int writers = 5, rows = 50;
        // An unset or non-positive value falls back to 100 seconds.
        const int seconds = qEnvironmentVariableIntValue("CRV_SOAK_SECONDS") > 0
                                ? qEnvironmentVariableIntValue("CRV_SOAK_SECONDS")
                                : 100;
        // first is one past the highest number; the count check below confirms the 50 inserts took
        // consecutive numbers from there.
        const int first = scalar(QStringLiteral("SELECT COALESCE(MAX(ACTION_NBR), 0) + 1 FROM ACTION_LIST")).toInt();
        for (int i = 0; i < rows; ++i)
            exec(QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, "
                                "OWNER_NAME, STATUS) SELECT FIRST 1 'Housekeeping', 'Soak %1', 'See to it', "
                                "FULL_NAME, 'Not Started' FROM PERSON")
                     .arg(i));
        const int last = scalar(QStringLiteral("SELECT MAX(ACTION_NBR) FROM ACTION_LIST")).toInt();
        // Each row is tagged with its own number before any writer starts, so rowNamed holds from
        // the outset.
        exec(QStringLiteral("UPDATE ACTION_LIST SET NOTES = '[row ' || ACTION_NBR || '] first' WHERE ACTION_NBR >= %1")
                 .arg(first));
        QCOMPARE(last - first + 1, rows);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM ACTION_LIST WHERE ACTION_NBR >= %1 AND NOTES NOT "
                                       "STARTING WITH '[row ' || ACTION_NBR || ']'")
                            .arg(first))
                     .toInt(),
                 0);

        std::vector<std::unique_ptr<QProcess>> procs;
        for (int w = 0; w < writers; ++w) {
            // Even writers log in as SUPERVISOR and odd ones as SYSUSER, so both roles' grants are
            // used.
            const QString role = w % 2 ? QStringLiteral("SYSUSER") : QStringLiteral("SUPERVISOR");
            auto p = std::make_unique<QProcess>();
            // The same executable, started with --writer, is routed by main to runWriter.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer"), QString::number(w), QString::number(writers), QString::number(seconds),
                      testenv::serverPath(m_file), user(role), QStringLiteral("pw") + m_suffix, role,
                      QString::number(first), QString::number(last)});
            procs.push_back(std::move(p));
        }
        Figures total;
        QMap<int, QString> lastSaved;
        for (int w = 0; w < writers; ++w) {
            QProcess &p = *procs[size_t(w)];
            // Waits in writer order, allowing the run length plus 180 seconds.
            QVERIFY2(p.waitForFinished((seconds + 180) * 1000), "a writer did not stop");
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            const QString err = QString::fromUtf8(p.readAllStandardError());
            // A crash or exit code 2 or 3 fails here, with the writer's stderr as the message.
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(err));
            if (!err.isEmpty())
                qWarning("writer %d: %s", w, qPrintable(err.left(2000)));
            for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList parts = line.split(QLatin1Char(' '));
                if (parts.first() == QLatin1String("last")) {
                    // Taking the text from the third field on keeps its spaces; each row has one
                    // owner, so writers never report the same row.
                    lastSaved.insert(parts.at(1).toInt(), line.section(QLatin1Char(' '), 2));
                } else if (parts.first() == QLatin1String("figures") && parts.size() == 7) {
                    // The size check skips a malformed figures line; the fields are summed in the
                    // order they were printed.
                    total.saves += parts[1].toInt();
                    total.lost += parts[2].toInt();
                    total.misplaced += parts[3].toInt();
                    total.others += parts[4].toInt();
                    total.refused += parts[5].toInt();
                    total.glances += parts[6].toInt();
                }
            }
        }
        // At the end every row holds its own writer's last save.
        fb::Transaction tx(*m_admin);
        fb::Statement s(tx, QStringLiteral("SELECT ACTION_NBR, NOTES FROM ACTION_LIST WHERE ACTION_NBR BETWEEN %1 AND %2")
                                .arg(first)
                                .arg(last));
        s.open();
        // Every row must carry its own tag; rows some writer saved must also hold exactly that
        // writer's last text, while unsaved rows keep "[row N] first".
        while (s.fetch()) {
            const int nbr = s.value(0).toInt();
            const QString notes = s.value(1).toString();
            if (rowNamed(notes) != nbr) {
                ++total.misplaced;
                qWarning("at the end row %d holds %s", nbr, qPrintable(notes));
            }
            if (lastSaved.contains(nbr) && notes != lastSaved.value(nbr)) {
                ++total.lost;
                qWarning("at the end row %d holds %s, last saved %s", nbr, qPrintable(notes),
                         qPrintable(lastSaved.value(nbr)));
            }
        }
        s.close();
        tx.commit();
        qInfo("%d writers, %d s: %d texts saved, %d lost, %d in a row they were not saved to; %d other values saved, "
              "%d saves refused, %d texts looked at",
              writers, seconds, total.saves, total.lost, total.misplaced, total.others, total.refused, total.glances);
        // Requiring at least one save keeps a run in which every save was refused from passing.
        QVERIFY(total.saves > 0);
        QCOMPARE(total.lost, 0);
        QCOMPARE(total.misplaced, 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A first argument of "--writer" runs one writer with the remaining arguments and never starts
    // QTest.
    if (argc > 1 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(app.arguments().mid(2));
    TstMemoSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memosoak.moc"
