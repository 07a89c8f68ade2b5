// "crvadmin remind" as the daily job runs it, against a real mail server on loopback.
#include "ReminderDb.h"
#include "RunTool.h"
#include "SmtpTestServer.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

namespace {

using Run = testenv::ToolRun;

// Each check opens its own connection to the database file and returns the first value of the
// query.
QVariant scalar(const QString &db, const QString &sql)
{
    shelldb::Sql s(db);
    return s.scalar(sql);
}

} // namespace

// One sent batch is shared: initTestCase runs remind once on m_firstDb and keeps its mails in
// m_first. digestPerRecipient only reads that batch, while onRecordAndSecondRunSendsNothing also
// runs remind again on the same database. Every other test copies the template to a new database;
// all but dryRunSendsNothing start their own server with its own output file.
class TstReminders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each test copies this file, so one test's sends are never seen by another.
    QString m_template; // the records, no settings yet
    // Used by initTestCase and dryRunSendsNothing; its output file keeps growing, so later counts
    // are compared with a value read before the run.
    std::unique_ptr<SmtpTestServer> m_plain;
    QString m_firstDb;                   // the database of the first run
    QList<SmtpTestServer::Mail> m_first; // what the first run sent
    // A self-signed certificate and key made in initTestCase; the certificate also serves as the
    // CA file the tool verifies against.
    QString m_cert, m_key;

    QProcessEnvironment env() const
    {
        // Removing the password variable stops one set in the caller's environment from reaching a
        // run; only passwordSources sets it again, explicitly. Config and home point into the
        // temporary directory, so per-user settings on the machine cannot affect the tool.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("CORVANE_SMTP_PASSWORD"));
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("HOME"), m_dir.path());
        return e;
    }

    Run crvadmin(const QStringList &args, const QProcessEnvironment &e) const
    {
        return testenv::runTool(QStringLiteral("crvadmin"), args, e);
    }
    Run crvadmin(const QStringList &args) const { return crvadmin(args, env()); }

    // A copy of the records with the mail settings given.
    QString database(const QStringList &settings)
    {
        const QString db = testenv::newDatabasePath(QStringLiteral("remind"));
        // QFile::copy does not overwrite, so a path that already exists fails here.
        if (!QFile::copy(m_template, db)) return {};
        QStringList args{QStringLiteral("remind"), QStringLiteral("--db"), db};
        for (const QString &s : settings)
            args << QStringLiteral("--set") << s;
        const Run r = crvadmin(args);
        if (r.exitCode != 0) {
            qWarning().noquote() << r.err;
            return {};
        }
        return db;
    }

    QString plainDatabase(int port)
    {
        // Unencrypted, with no login, on loopback; the from address is what digestPerRecipient
        // expects on every mail.
        return database({QStringLiteral("server=127.0.0.1"), QStringLiteral("port=%1").arg(port),
                         QStringLiteral("security=none"), QStringLiteral("from=hs@example.org")});
    }

    QString passwordFile(const QString &name, const QByteArray &text, QFile::Permissions mode)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // Truncate lets a name reused across data rows, such as pw, hold only the current row's
        // text.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(text);
        f.close();
        // The mode is applied after writing and closing; ReadOwner|WriteOwner is 0600, and
        // passwordSources checks that the tool rejects 0644.
        f.setPermissions(mode);
        return path;
    }

    // The item lines of a digest body: "due  kind  record  title", as the mail shows them.
    static QStringList itemLines(const QString &body)
    {
        QStringList out;
        // A line counts as an item when it starts with a date in the shown() format, or with "no
        // date", followed by white space. simplified collapses the column padding, so the line
        // compares with test data joined by single spaces.
        static const QRegularExpression dated(QStringLiteral("^(\\d\\d [A-Z][a-z]{2} \\d{4}|no date)\\s"));
        for (const QString &line : body.split(u'\n'))
            if (dated.match(line).hasMatch()) out << line.simplified();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The order matters: template first, then the server, then a database pointing at that
        // server's port, then the single run whose mails the first-batch checks use.
        m_template = reminderdb::make();
        m_plain = std::make_unique<SmtpTestServer>(m_dir.filePath(QStringLiteral("plain.jsonl")));
        QVERIFY(m_plain->start());
        m_firstDb = plainDatabase(m_plain->port());
        QVERIFY(!m_firstDb.isEmpty());
        const Run r = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), m_firstDb});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        m_first = m_plain->mails();

        m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
        m_key = m_dir.filePath(QStringLiteral("key.pem"));
        const Run ssl =
            testenv::runProgram(QStringLiteral("openssl"),
                                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                                 QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                                 QStringLiteral("-keyout"), m_key, QStringLiteral("-out"), m_cert},
                                QProcessEnvironment::systemEnvironment());
        QVERIFY2(ssl.exitCode == 0, qPrintable(ssl.err));
    }

    void cleanupTestCase()
    {
        // Resetting stops the server through its destructor; the temporary directory removes its
        // own contents when the test object is destroyed.
        m_plain.reset();
        QFile::remove(m_template);
        QFile::remove(m_firstDb);
    }

    // One digest per recipient, items by due date, each with its kind, record, title and date;
    // nothing that tells of an injury or names the injured person.
    void digestPerRecipient_data()
    {
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QStringList>("items"); // "due|kind|record|title", in order
        // Text that must also appear somewhere in the body, outside the item lines.
        QTest::addColumn<QStringList>("alsoSays");
        using reminderdb::shown;
        const QStringList nothingElse;
        // Action 7 shows its category and record type instead of its description, which names the
        // injured person. Action 3, due in 30 days, and the complete action 4 are not expected.
        QTest::newRow("owner: overdue and due within the lead time")
            << "ann@example.org"
            << QStringList{shown(-10) + "|Action (overdue)|1|Fix guard on press",
                           shown(1) + "|Action|7|Investigation (on an incident record)",
                           shown(5) + "|Action|2|Order gloves"}
            << nothingElse;
        // Only action 1 reaches Ann's manager: at 10 days overdue it is past the escalation
        // setting, which onTheServer reads as 7. Her items not yet due stay with her alone.
        QTest::newRow("escalation to the department's manager")
            << "boss@example.org"
            << QStringList{shown(-10) + "|Action (escalated)|1|Fix guard on press (owner Ann Lee)"} << nothingElse;
        // Bob has no address, so no mail goes to him. Stores has no manager, so the escalation of
        // his action, 20 days overdue, goes to the department's address.
        QTest::newRow("escalation to the department's address without a manager")
            << "stores@example.org"
            << QStringList{shown(-20) + "|Action (escalated)|5|Label shelves (owner Bob Nomail)"} << nothingElse;
        // Cal's action 6 is 9 days overdue, past the setting, but Yard has neither manager nor
        // address, so that escalation shows up in the officer's list as Manager of Yard.
        QTest::newRow("person with a re-qualification")
            << "cal@example.org"
            << QStringList{shown(-9) + "|Action (overdue)|6|Clear the yard",
                           shown(7) + "|Re-qualification|Cal Yard|First aid at work"}
            << nothingElse;
        // Ordered by due date; in the pair due in 3 days, accident 1 comes before Bob's
        // re-qualification. Accidents 1 and 5 carry the notify-without-delay wording from the
        // NOTIFY column, and no line is expected for accident 4. The alsoSays text lists items
        // whose person or escalation target has no address: action 8, Bob's two items and Yard's
        // missing manager.
        QTest::newRow("officer: due items, RIDDOR countdown, no address")
            << "officer@example.org"
            << QStringList{shown(-2) + "|RIDDOR report|3|Accident 3: report to the enforcing authority by the date",
                           shown(-1) + "|Equipment test|E1|Ladder",
                           shown(1) + "|RIDDOR report|2|Accident 2: report to the enforcing authority by the date",
                           shown(3) + "|RIDDOR report (notify without delay)|1|Accident 1: notify the enforcing "
                                      "authority without delay, report by the date",
                           shown(3) + "|Re-qualification|Bob Nomail|First aid at work",
                           shown(5) + "|DSE re-assessment|1|E1 Ladder",
                           shown(7) + "|Re-qualification|Cal Yard|First aid at work",
                           shown(9) + "|RIDDOR report (notify without delay)|5|Accident 5: notify the enforcing "
                                      "authority without delay, report by the date",
                           shown(10) + "|Risk assessment review|1|Forklift use"}
            << QStringList{"No e-mail address for:", "(no owner): Action 8",
                           "Bob Nomail: Action 5, Re-qualification Bob Nomail", "Manager of Yard: Action 6"};
    }
    void digestPerRecipient()
    {
        QFETCH(QString, recipient);
        QFETCH(QStringList, items);
        QFETCH(QStringList, alsoSays);
        QList<SmtpTestServer::Mail> mine;
        // Exact, case-sensitive match on the address; each recipient must get exactly one mail.
        for (const SmtpTestServer::Mail &m : m_first)
            if (m.to.contains(recipient)) mine << m;
        QCOMPARE(mine.size(), 1);
        const SmtpTestServer::Mail &m = mine.first();
        QCOMPARE(m.from, QStringLiteral("hs@example.org"));
        QCOMPARE(m.contentType, QStringLiteral("text/plain"));
        QCOMPARE(m.charset, QStringLiteral("utf-8"));
        QStringList expected;
        // "due|kind|record|title" joined with single spaces, the form itemLines returns.
        for (const QString &i : items)
            expected << i.split(u'|').join(u' ');
        QCOMPARE(itemLines(m.body), expected);
        for (const QString &s : alsoSays)
            QVERIFY2(m.body.contains(s), qPrintable(s + "\n" + m.body));
        // Overdue items are counted from the test data's own dates, parsed back in the shown()
        // format; any item dated before today counts.
        const auto overdue = std::count_if(items.cbegin(), items.cend(), [](const QString &i) {
            return QDate::fromString(i.section(u'|', 0, 0), QStringLiteral("dd MMM yyyy")) < QDate::currentDate();
        });
        // The officer's 9 items, 2 of them overdue, give "Corvane reminders: 9 items, 2 overdue",
        // and the manager's single overdue item gives "Corvane reminders: 1 item, 1 overdue". With
        // nothing overdue the suffix is empty.
        QCOMPARE(m.subject, QStringLiteral("Corvane reminders: %1 %2%3")
                                .arg(items.size())
                                .arg(items.size() == 1 ? "item" : "items")
                                .arg(overdue ? QStringLiteral(", %1 overdue").arg(overdue) : QString()));
        // Case-insensitive: injur covers injury and injured. The words come from action 7's
        // description, the injured person records and the Death category behind NOTIFY.
        for (const char *never : {"Jane Doe", "broken arm", "fatality", "Death", "Marked reportable", "injur"})
            QVERIFY2(!m.body.contains(QLatin1String(never), Qt::CaseInsensitive), never);
    }

    // No one else is mailed, each send is on record with its items, and in the audit trail
    // though logging is off; a second run the same day sends nothing.
    void onRecordAndSecondRunSendsNothing()
    {
        QStringList all;
        for (const SmtpTestServer::Mail &m : m_first)
            all += m.to;
        all.sort();
        // Bob has no address, so exactly these five are mailed, once each.
        QCOMPARE(all, (QStringList{"ann@example.org", "boss@example.org", "cal@example.org", "officer@example.org",
                                   "stores@example.org"}));
        QCOMPARE(scalar(m_firstDb, "SELECT COUNT(*) FROM REMINDER_SENT WHERE STATUS = 'Sent'").toInt(), 5);
        // Each of the officer's nine digest items has its own row joined to that send.
        QCOMPARE(scalar(m_firstDb, "SELECT COUNT(*) FROM REMINDER_SENT_ITEM I JOIN REMINDER_SENT S ON S.SENT_NBR = "
                                   "I.SENT_NBR WHERE S.RECIPIENT = 'officer@example.org'")
                     .toInt(),
                 9);
        // The server's reply is stored; 250 is the answer for an accepted message.
        QVERIFY(scalar(m_firstDb, "SELECT SERVER_REPLY FROM REMINDER_SENT WHERE RECIPIENT = 'ann@example.org'")
                    .toString()
                    .startsWith("250"));
        // One distinct audited insert per send, matching the five Sent rows.
        QCOMPARE(scalar(m_firstDb,
                        "SELECT COUNT(DISTINCT RECORD_KEY) FROM AUDIT_LOG WHERE TABLE_NAME = 'REMINDER_SENT' "
                        "AND OPERATION = 'INSERT'")
                     .toInt(),
                 5);

        // On the same day every recipient is reported as already mailed: the server gets nothing
        // more and no row is added for the skips.
        const Run again = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), m_firstDb});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(again.out.count(QStringLiteral("Already mailed: ")), 5);
        QCOMPARE(m_plain->mails().size(), m_first.size());
        QCOMPARE(scalar(m_firstDb, "SELECT COUNT(*) FROM REMINDER_SENT").toInt(), 5);
    }

    // A dry run says who would get what and sends and records nothing.
    void dryRunSendsNothing()
    {
        const QString db = plainDatabase(m_plain->port());
        QVERIFY(!db.isEmpty());
        // m_plain's file still holds the first run's mails.
        const int before = int(m_plain->mails().size());
        const Run r = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db, QStringLiteral("--dry-run")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // One line for each recipient a real run would mail; an escalation is labelled with its
        // target's role and names the owner.
        QCOMPARE(r.out.count(QStringLiteral("Would send: ")), 5);
        QVERIFY(r.out.contains(QStringLiteral("Would send: boss@example.org (Manager of Works), 1 item")));
        QVERIFY(r.out.contains(QStringLiteral("Fix guard on press (owner Ann Lee)")));
        QCOMPARE(m_plain->mails().size(), before);
        // A dry run writes no REMINDER_SENT row.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT").toInt(), 0);
        QFile::remove(db);
    }

    // A refused recipient fails alone: the others get theirs, the failure is on record with the
    // server's answer, the exit status is 1, and the next run sends that one only.
    void refusedRecipient()
    {
        SmtpTestServer refusing(m_dir.filePath(QStringLiteral("refusing.jsonl")));
        QVERIFY(refusing.start({QStringLiteral("--refuse"), QStringLiteral("boss@example.org")}));
        const QString db = plainDatabase(refusing.port());
        QVERIFY(!db.isEmpty());
        const Run r = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db});
        // Exit status 1 when any mail fails, while the other four still go out.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QStringLiteral("refused the recipient boss@example.org: 550")), qPrintable(r.out));
        QVERIFY2(r.err.contains(QStringLiteral("1 mail was not sent; the next run tries again")), qPrintable(r.err));
        QCOMPARE(refusing.recipients(),
                 (QStringList{"ann@example.org", "cal@example.org", "officer@example.org", "stores@example.org"}));
        QVERIFY(scalar(db, "SELECT SERVER_REPLY FROM REMINDER_SENT WHERE RECIPIENT = 'boss@example.org' AND STATUS = "
                           "'Failed'")
                    .toString()
                    .contains(QStringLiteral("550")));

        // The file is cleared so the next check sees only the retry. The server restarts on the
        // port the database's settings name; port() is read before start stops the old process and
        // keeps its last value.
        refusing.clear();
        QVERIFY(refusing.start({}, refusing.port()));
        const Run next = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db});
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        // The other four are already Sent today, so only the failed one is tried again.
        QCOMPARE(refusing.recipients(), QStringList{"boss@example.org"});
        QFile::remove(db);
    }

    // No server: every send fails and is on record as failed; once the server is up the next
    // run sends them all.
    void serverDownThenUp()
    {
        // Starting and stopping gives a port that nothing listens on, and the database is pointed
        // at it.
        SmtpTestServer later(m_dir.filePath(QStringLiteral("later.jsonl")));
        QVERIFY(later.start());
        const int port = later.port();
        later.stop();
        const QString db = plainDatabase(port);
        QVERIFY(!db.isEmpty());
        const Run down = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db});
        QCOMPARE(down.exitCode, 1);
        QVERIFY2(down.out.contains(QStringLiteral("the mail server 127.0.0.1:%1 cannot be reached").arg(port)),
                 qPrintable(down.out));
        // All five sends are recorded as Failed, and the message names host and port.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT WHERE STATUS = 'Failed'").toInt(), 5);

        // The same port again; Failed rows don't count as already mailed, so all five go out.
        QVERIFY(later.start({}, port));
        const Run up = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db});
        QVERIFY2(up.exitCode == 0, qPrintable(up.out + up.err));
        QCOMPARE(later.recipients().size(), 5);
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT WHERE STATUS = 'Sent'").toInt(), 5);
        QFile::remove(db);
    }

    // Encrypted and logged in, with the certificate verified against the CA file; a wrong
    // password and an unknown authority fail clearly and send nothing.
    void secureServers_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<bool>("withCa");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("error"); // empty: sent
        // The starttls row's password file ends with a newline and the tls row's does not; both
        // are expected to log in.
        QTest::newRow("starttls") << "starttls" << true << QByteArray("s3cret\n") << QString();
        QTest::newRow("implicit tls") << "tls" << true << QByteArray("s3cret") << QString();
        QTest::newRow("wrong password") << "starttls" << true << QByteArray("guess\n") << "refused the login of hs";
        // Without ca-file the self-signed certificate has no authority the tool accepts.
        QTest::newRow("unknown authority")
            << "starttls" << false << QByteArray("s3cret\n") << "its certificate was not accepted";
    }
    void secureServers()
    {
        QFETCH(QString, security);
        QFETCH(bool, withCa);
        QFETCH(QByteArray, password);
        QFETCH(QString, error);
        SmtpTestServer server(m_dir.filePath(QStringLiteral("secure.jsonl")));
        // Every data row uses this file name, so it is cleared first to keep an earlier row's
        // mails out of the counts.
        server.clear();
        // The server demands TLS in the row's mode and the login hs with password s3cret.
        QVERIFY(server.start({QStringLiteral("--security"), security, QStringLiteral("--cert"), m_cert,
                              QStringLiteral("--key"), m_key, QStringLiteral("--login"), QStringLiteral("hs:s3cret")}));
        QStringList settings{QStringLiteral("server=127.0.0.1"), QStringLiteral("port=%1").arg(server.port()),
                             QStringLiteral("security=") + security, QStringLiteral("from=hs@example.org"),
                             QStringLiteral("user=hs")};
        // The self-signed certificate is its own authority.
        if (withCa) settings << QStringLiteral("ca-file=") + m_cert;
        const QString db = database(settings);
        QVERIFY(!db.isEmpty());
        // Owner-only permissions, which the tool accepts, unlike the 0644 file in passwordSources.
        const QString file = passwordFile(QStringLiteral("pw"), password, QFile::ReadOwner | QFile::WriteOwner);
        const Run r =
            crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db, QStringLiteral("--password-file"), file});
        if (error.isEmpty()) {
            QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
            QCOMPARE(server.recipients().size(), 5);
            for (const SmtpTestServer::Mail &m : server.mails()) {
                // Each recorded mail came over TLS and logged in as hs.
                QVERIFY(m.tls);
                QCOMPARE(m.login, QStringLiteral("hs"));
            }
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.out.contains(error), qPrintable(r.out));
            // Nothing reaches the server, yet all five sends are recorded as Failed. In
            // passwordSources, by contrast, a password problem stops the run before any row is
            // written.
            QVERIFY(server.mails().isEmpty());
            QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT WHERE STATUS = 'Failed'").toInt(), 5);
            // The password never reaches the record.
            QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT WHERE SERVER_REPLY CONTAINING 'guess'").toInt(), 0);
        }
        QFile::remove(db);
    }

    // The password from the environment when no file is given; a file others may read is
    // refused before anything is sent, as is a login without any password.
    void passwordSources()
    {
        SmtpTestServer server(m_dir.filePath(QStringLiteral("login.jsonl")));
        server.clear();
        QVERIFY(
            server.start({QStringLiteral("--security"), QStringLiteral("starttls"), QStringLiteral("--cert"), m_cert,
                          QStringLiteral("--key"), m_key, QStringLiteral("--login"), QStringLiteral("hs:s3cret")}));
        // No security= setting is given here, against a server that speaks starttls.
        const QString db = database({QStringLiteral("server=127.0.0.1"), QStringLiteral("port=%1").arg(server.port()),
                                     QStringLiteral("from=hs@example.org"), QStringLiteral("user=hs"),
                                     QStringLiteral("ca-file=") + m_cert});
        QVERIFY(!db.isEmpty());

        // Owner read and write plus group and other read is mode 644, the number the error is
        // expected to show.
        const QString loose = passwordFile(QStringLiteral("loose"), "s3cret\n",
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        const Run refused =
            crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db, QStringLiteral("--password-file"), loose});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("may be read by others (mode 644)")), qPrintable(refused.err));

        // With no file and the variable removed by env, there is no password at all.
        const Run none = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db});
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.err.contains(QStringLiteral("needs a password")), qPrintable(none.err));
        QVERIFY(server.mails().isEmpty());
        // Both refusals come before any send, so nothing is recorded.
        QCOMPARE(scalar(db, "SELECT COUNT(*) FROM REMINDER_SENT").toInt(), 0);

        QProcessEnvironment e = env();
        // With no file given, the password comes from the environment.
        e.insert(QStringLiteral("CORVANE_SMTP_PASSWORD"), QStringLiteral("s3cret"));
        const Run fromEnv = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), db}, e);
        QVERIFY2(fromEnv.exitCode == 0, qPrintable(fromEnv.out + fromEnv.err));
        QCOMPARE(server.recipients().size(), 5);
        QFile::remove(db);
    }

    // A database on the server: the run logs in as the user of the environment, and only a
    // SUPERVISOR may send or change the settings.
    void onTheServer()
    {
        REQUIRE_SERVER();
        SmtpTestServer server(m_dir.filePath(QStringLiteral("server.jsonl")));
        server.clear();
        QVERIFY(server.start());
        const QString db = plainDatabase(server.port());
        QVERIFY(!db.isEmpty());
        // Opened to every user so the database server process, which may run as another user, can
        // open the file through its server path.
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                              QFile::ReadOther | QFile::WriteOther));
        // Six characters of a random UUID keep user names from separate runs apart on a shared
        // server.
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        const QString supervisor = QStringLiteral("RMSUP") + suffix, sysuser = QStringLiteral("RMSYS") + suffix;
        shelldb::serverUser(db, supervisor, QStringLiteral("pw1"), QStringLiteral("SUPERVISOR"));
        shelldb::serverUser(db, sysuser, QStringLiteral("pw2"), QStringLiteral("SYSUSER"));
        // ISC_USER and ISC_PASSWORD in the environment choose the login the run uses.
        auto as = [&](const QString &user, const QString &password) {
            QProcessEnvironment e = env();
            e.insert(QStringLiteral("ISC_USER"), user);
            e.insert(QStringLiteral("ISC_PASSWORD"), password);
            return e;
        };
        const QString remote = testenv::serverPath(db);
        // A SYSUSER may neither send nor change a setting, and nothing is mailed.
        const Run refused = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), remote}, as(sysuser, "pw2"));
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("no permission")), qPrintable(refused.err));
        const Run set = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), remote, QStringLiteral("--set"),
                                  QStringLiteral("escalate-after=1")},
                                 as(sysuser, "pw2"));
        QCOMPARE(set.exitCode, 1);
        QVERIFY2(set.err.contains(QStringLiteral("no permission")), qPrintable(set.err));
        QVERIFY(server.mails().isEmpty());

        const Run sent = crvadmin({QStringLiteral("remind"), QStringLiteral("--db"), remote}, as(supervisor, "pw1"));
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.out + sent.err));
        QCOMPARE(server.recipients().size(), 5);
        fb::Attachment att;
        // The results are read as SYSDBA, outside the tool.
        att.attach(remote, testenv::sysdba(testenv::sysdbaPassword()));
        {
            fb::Transaction tx(att);
            // One query returns the row count, the creator and the escalation setting.
            fb::Statement st(tx, "SELECT COUNT(*), MIN(CREATED_BY), (SELECT ESCALATE_AFTER FROM REMINDER_SETTINGS) "
                                 "FROM REMINDER_SENT");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toInt(), 5);
            // One user's run made every row, so MIN gives that user's name.
            QCOMPARE(st.value(1).toString(), supervisor);
            // 7 shows that the refused --set escalate-after=1 left the setting unchanged.
            QCOMPARE(st.value(2).toInt(), 7);
            st.close();
            tx.commit();
        }
        att.detach();
    }
};

QTEST_GUILESS_MAIN(TstReminders)
#include "tst_reminders.moc"
