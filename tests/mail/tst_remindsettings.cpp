// The reminder settings and the record of sends: values, who may change them, two users at once.
#include "ReminderDb.h"
#include "RunTool.h"
#include "fb/Error.h"
#include "mail/MailPassword.h"
#include "mail/ReminderRun.h"
#include "mail/ReminderSettings.h"

#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>

// setKey rows check values on a fresh ReminderSettings, so a refused row's stored column shows the
// default. For example, security stays starttls, lead-days stays 14 for every kind, escalate-after
// stays 7 and frequency stays daily.
class TstRemindSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each key as --set takes it; a value refused leaves the setting as it was.
    void setKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // a part of the message; empty: taken
        // stored is what value(key) returns after the call, taken or not.
        QTest::addColumn<QString>("stored");
        // Spaces around the server name are dropped.
        QTest::newRow("server") << "server"
                                << " mail.example.org "
                                << ""
                                << "mail.example.org";
        // Refused because of the port part, so the default empty server is kept.
        QTest::newRow("server with a port") << "server"
                                            << "mail.example.org:25"
                                            << "without port"
                                            << "";
        QTest::newRow("port") << "port"
                              << "2525"
                              << ""
                              << "2525";
        QTest::newRow("port out of range") << "port"
                                           << "70000"
                                           << "1 to 65535"
                                           << "";
        QTest::newRow("security") << "security"
                                  << "tls"
                                  << ""
                                  << "tls";
        QTest::newRow("security unknown") << "security"
                                          << "ssl"
                                          << "none, starttls or tls"
                                          << "starttls";
        QTest::newRow("from") << "from"
                              << "hs@example.org"
                              << ""
                              << "hs@example.org";
        QTest::newRow("from with a header") << "from"
                                            << "hs@example.org\r\nBcc: x@y.org"
                                            << "one e-mail address"
                                            << "";
        // A semicolon is taken as a separator too, and the list is stored joined by ", ".
        QTest::newRow("officers") << "officer"
                                  << "a@x.org; b@y.org"
                                  << ""
                                  << "a@x.org, b@y.org";
        QTest::newRow("officer not an address") << "officer"
                                                << "a@x.org, nobody"
                                                << "nobody is not"
                                                << "";
        // A single number sets all five kinds, which are always written in the order actions,
        // reviews, tests, dse, requalifications.
        QTest::newRow("lead days for all") << "lead-days"
                                           << "30"
                                           << ""
                                           << "actions:30,reviews:30,tests:30,dse:30,requalifications:30";
        // Only the named kinds change, and their order in the input does not matter:
        // tests:60,actions:7 is stored with actions first and the other three kinds at 14.
        QTest::newRow("lead days by kind") << "lead-days"
                                           << "tests:60,actions:7"
                                           << ""
                                           << "actions:7,reviews:14,tests:60,dse:14,requalifications:14";
        // One unknown kind refuses the whole value, so tests:60 is not kept either.
        QTest::newRow("lead days unknown kind") << "lead-days"
                                                << "tests:60,audits:7"
                                                << "KIND:DAYS"
                                                << "actions:14,reviews:14,tests:14,dse:14,requalifications:14";
        QTest::newRow("lead days past three years") << "lead-days"
                                                    << "1096"
                                                    << "KIND:DAYS"
                                                    << "actions:14,reviews:14,tests:14,dse:14,requalifications:14";
        // Zero is taken. The next row's -1 is refused with the range 0 to 1095 and keeps the
        // default 7.
        QTest::newRow("escalate after") << "escalate-after"
                                        << "0"
                                        << ""
                                        << "0";
        QTest::newRow("escalate after negative") << "escalate-after"
                                                 << "-1"
                                                 << "0 to 1095"
                                                 << "7";
        QTest::newRow("weekly") << "frequency"
                                << "weekly:friday"
                                << ""
                                << "weekly:friday";
        // weekly needs a day after the colon, and without one the setting stays daily.
        QTest::newRow("weekly without a day") << "frequency"
                                              << "weekly"
                                              << "weekly:DAY"
                                              << "daily";
        // password is not a key that set takes, and value() of it is empty.
        QTest::newRow("unknown key") << "password"
                                     << "x"
                                     << "unknown setting password"
                                     << "";
    }
    void setKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        QFETCH(QString, stored);
        ReminderSettings s;
        // set returns an empty string when it takes the value, otherwise the reason it refused.
        const QString why = s.set(key, value);
        if (error.isEmpty())
            QVERIFY2(why.isEmpty(), qPrintable(why));
        else
            QVERIFY2(why.contains(error), qPrintable(why));
        QCOMPARE(s.value(key), stored);
    }

    // A weekly recipient is mailed once from the chosen day on; daily once a day.
    void periodStart_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        // 16 December 2026 is a Wednesday, 14 December a Monday and 13 December a Sunday.
        const QDate wednesday(2026, 12, 16);
        QTest::newRow("daily") << "daily" << wednesday << wednesday;
        QTest::newRow("weekly, on the day") << "weekly:wednesday" << wednesday << wednesday;
        QTest::newRow("weekly, the day after") << "weekly:wednesday" << wednesday.addDays(1) << wednesday;
        // weekly:wednesday on Tuesday the 15th goes back to Wednesday the 9th, while on Thursday
        // the 17th it gives the 16th. The rows expect the latest chosen weekday on or before
        // today, and today itself for daily.
        QTest::newRow("weekly, the day before") << "weekly:wednesday" << wednesday.addDays(-1) << wednesday.addDays(-7);
        QTest::newRow("weekly, sunday from monday") << "weekly:sunday" << QDate(2026, 12, 14) << QDate(2026, 12, 13);
    }
    void periodStart()
    {
        QFETCH(QString, frequency);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        ReminderSettings s;
        QVERIFY(s.set(QStringLiteral("frequency"), frequency).isEmpty());
        QCOMPARE(s.periodStart(today), start);
    }

    // Only a file that belongs to this account and no one else may read gives the password.
    void passwordFile_data()
    {
        // mode is a permission mask, given in octal in the rows below.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("taken");
        // Only owner-only modes are taken. A group or other read bit (0640, 0604) or a group write
        // bit (0620) is refused.
        QTest::newRow("600") << 0600 << true;
        QTest::newRow("400") << 0400 << true;
        QTest::newRow("640") << 0640 << false;
        QTest::newRow("604") << 0604 << false;
        QTest::newRow("620") << 0620 << false;
    }
    void passwordFile()
    {
        QFETCH(int, mode);
        QFETCH(bool, taken);
        // The file name carries the mode in octal, for example pw-600 or pw-640.
        const QString path = m_dir.filePath(QStringLiteral("pw-%1").arg(mode, 0, 8));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the first line is expected as the password, without its CR LF; the second line is
        // ignored.
        f.write("p\xc3\xa4ss word\r\nsecond line\n");
        f.close();
        // chmod sets the exact mode, whatever the mode the file was created with.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        const MailPassword p = MailPassword::fromFile(path);
        QCOMPARE(p.found, taken);
        if (taken)
            QCOMPARE(p.password, QStringLiteral("p\u00e4ss word"));
        else
            QVERIFY2(p.error.contains(QStringLiteral("chmod 600")), qPrintable(p.error));
        const QString link = path + QStringLiteral(".link");
        // A symbolic link is not followed even when its target is accepted: for mode 600 the link
        // is refused while the file itself is taken.
        QVERIFY(QFile::link(path, link));
        QVERIFY(!MailPassword::fromFile(link).found);
    }

    // Two users change the settings at once: the second save, made over what the first
    // replaced, is refused and writes nothing; --set stores and shows them.
    void twoUsersSaveSettings()
    {
        const QString db = reminderdb::make();
        {
            fb::Attachment a, b;
            a.attach(db, testenv::sysdba());
            b.attach(db, testenv::sysdba());
            // Both copies are loaded before either saves, so both start from the same stored
            // settings.
            ReminderSettings first = ReminderSettings::load(a);
            ReminderSettings second = ReminderSettings::load(b);
            // The test database starts with this one officer address.
            QCOMPARE(first.officerAddresses(), QStringList{"officer@example.org"});
            QVERIFY(first.set(QStringLiteral("server"), QStringLiteral("one.example.org")).isEmpty());
            QVERIFY(second.set(QStringLiteral("port"), QStringLiteral("2525")).isEmpty());
            QVERIFY(first.save(a));
            // Refused because the first save replaced what this copy was loaded from. The reload
            // shows the first user's server and port still 0, so the 2525 was not written.
            QVERIFY(!second.save(b));
            ReminderSettings now = ReminderSettings::load(b);
            QCOMPARE(now.server, QStringLiteral("one.example.org"));
            QCOMPARE(now.port, 0);
            // A fresh copy saves, so only the out-of-date copy was refused.
            QVERIFY(now.save(b));
            a.detach();
            b.detach();
        }
        // remind takes --set both as a separate argument and as --set=. Its output lists the
        // settings as key=value lines, including the server saved above, and lead-days=reviews:30
        // changes only reviews.
        const testenv::ToolRun r =
            testenv::runTool(QStringLiteral("crvadmin"),
                             {QStringLiteral("remind"), QStringLiteral("--db"), db, QStringLiteral("--set"),
                              QStringLiteral("lead-days=reviews:30"), QStringLiteral("--set=officer=hs@example.org")},
                             QProcessEnvironment::systemEnvironment());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("server=one.example.org\n")));
        QVERIFY(
            r.out.contains(QStringLiteral("lead-days=actions:14,reviews:30,tests:14,dse:14,requalifications:14\n")));
        QVERIFY(r.out.contains(QStringLiteral("officer=hs@example.org\n")));
        // port=0 is outside 1 to 65535, and the tool exits with code 2.
        const testenv::ToolRun bad = testenv::runTool(
            QStringLiteral("crvadmin"),
            {QStringLiteral("remind"), QStringLiteral("--db"), db, QStringLiteral("--set"), QStringLiteral("port=0")},
            QProcessEnvironment::systemEnvironment());
        QCOMPARE(bad.exitCode, 2);
        QFile::remove(db);
    }

    // A run while another holds the settings (a run on another machine) sends nothing and says why.
    void oneRunAtATime()
    {
        const QString db = reminderdb::make();
        fb::Attachment holder, runner;
        holder.attach(db, testenv::sysdba());
        runner.attach(db, testenv::sysdba());
        {
            // Server and From are saved first, so missing settings are not why the run below
            // fails.
            ReminderSettings s = ReminderSettings::load(runner);
            QVERIFY(s.set(QStringLiteral("server"), QStringLiteral("127.0.0.1")).isEmpty());
            QVERIFY(s.set(QStringLiteral("from"), QStringLiteral("hs@example.org")).isEmpty());
            QVERIFY(s.save(runner));
            // The holder's transaction keeps the settings row locked until it rolls back, standing
            // for a run on another machine.
            fb::Transaction other(holder);
            fb::Statement lock(other, "SELECT SETTINGS_ID FROM REMINDER_SETTINGS WITH LOCK");
            lock.open();
            QVERIFY(lock.fetch());
            ReminderRun::Options o;
            o.dryRun = false;
            // dryRun is off so a real run is tried. It fails, sends no mail and gives as its first
            // problem that another reminder run is going on.
            const ReminderRun::Outcome out = ReminderRun::run(runner, s, o);
            QVERIFY(!out.ok());
            QVERIFY(out.mails.isEmpty());
            QVERIFY2(out.problems.value(0).contains(QStringLiteral("another reminder run")),
                     qPrintable(out.problems.join(';')));
            // The lock is released before the count below.
            lock.close();
            other.rollback();
        }
        {
            // The refused run wrote no REMINDER_SENT row.
            fb::Transaction tx(runner);
            fb::Statement st(tx, "SELECT COUNT(*) FROM REMINDER_SENT");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toInt(), 0);
            st.close();
            tx.commit();
        }
        holder.detach();
        runner.detach();
        QFile::remove(db);
    }

    // On the server: a SUPERVISOR changes the settings and records sends; SYSUSER and VIEWER
    // read them only; nobody changes or removes a send on record.
    void rolesOnTheServer()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        // A random six-character suffix keeps user names from clashing with earlier runs on the
        // same server, as in RM_VIEWER_ followed by six characters.
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        auto user = [&](const char *role) { return QStringLiteral("RM_%1_%2").arg(QLatin1String(role), suffix); };
        for (const char *role : {"SUPERVISOR", "SYSUSER", "VIEWER"})
            shelldb::serverUser(file, user(role), QStringLiteral("pw"), QLatin1String(role));
        // Runs one statement as the role's user in its own attachment and transaction, returning 0
        // when it commits or the code of the fb::Error thrown.
        auto as = [&](const char *role, const QString &sql) -> long {
            fb::Attachment att;
            att.attach(testenv::serverPath(file),
                       fb::ConnectParams{user(role), QStringLiteral("pw"), QLatin1String(role)});
            long code = 0;
            try {
                fb::Transaction tx(att);
                {
                    fb::Statement st(tx, sql);
                    st.execute();
                }
                tx.commit();
            } catch (const fb::Error &e) {
                code = e.code();
            }
            att.detach();
            return code;
        };
        // Returns 0 when saved, -1 when save reports a refusal, or the fb::Error code when the
        // database denies the change.
        auto save = [&](const char *role) -> long {
            fb::Attachment att;
            att.attach(testenv::serverPath(file),
                       fb::ConnectParams{user(role), QStringLiteral("pw"), QLatin1String(role)});
            long code = 0;
            try {
                ReminderSettings s = ReminderSettings::load(att);
                s.set(QStringLiteral("server"), QStringLiteral("mail.example.org"));
                if (!s.save(att)) code = -1;
            } catch (const fb::Error &e) {
                code = e.code();
            }
            att.detach();
            return code;
        };
        QCOMPARE(save("SUPERVISOR"), 0L);
        // SYSUSER and VIEWER can load the settings, but their save is denied by the database.
        QCOMPARE(save("SYSUSER"), fb::codes::noPermission);
        QCOMPARE(save("VIEWER"), fb::codes::noPermission);
        const QString insert =
            QStringLiteral("INSERT INTO REMINDER_SENT (RECIPIENT, STATUS) VALUES ('a@x.org', 'Sent')");
        QCOMPARE(as("SUPERVISOR", insert), 0L);
        QCOMPARE(as("SYSUSER", insert), fb::codes::noPermission);
        // VIEWER may read the record of sends.
        QCOMPARE(as("VIEWER", "SELECT COUNT(*) FROM REMINDER_SENT"), 0L);
        // Even SUPERVISOR, who may insert sends, may not delete them.
        QCOMPARE(as("SUPERVISOR", "DELETE FROM REMINDER_SENT"), fb::codes::noPermission);
        // Not only a missing grant: the database owner may not either.
        fb::Attachment owner;
        // The owner's update must throw, and the transaction is rolled back afterwards.
        owner.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
        {
            fb::Transaction tx(owner);
            QVERIFY_THROWS_EXCEPTION(fb::Error,
                                     owner.executeImmediate(tx, "UPDATE REMINDER_SENT SET STATUS = 'Failed'"));
            tx.rollback();
        }
        owner.detach();
    }
};

QTEST_GUILESS_MAIN(TstRemindSettings)
#include "tst_remindsettings.moc"
