// The connect step, the login window and its histories, on real databases.
#include "ServerLogin.h"
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "app/HistoryComboBox.h"
#include "app/InstallationMode.h"
#include "app/LoginHistory.h"
#include "app/TFrmLogin.h"
#include "data/DatabaseCreator.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Service.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// These texts are compared exactly with what the program shows, so each must stay identical to the
// program's own wording, character for character.
const QString kOrgInit = QStringLiteral("Initialising Organisation Table by setting default values");
const QString kOptionsInit = QStringLiteral("Initialising Options Table by setting default values");
const QString kNotOpened = QStringLiteral("Database could not be opened.");
const QString kNoServer = QStringLiteral("Could not connect to the Database Server");
const QString kLoginFailed = QStringLiteral("Login Unsuccessfull, please check User Name, Password and Role and try again");
const QString kNoPrivilege = QStringLiteral("You do not have sufficient Privilages to perform this operation, please "
                                            "check you have selected the correct Role");

// True when the connect step ran through; false when it ended the command.
bool connectTo(TDMod &dm, const QString &path) { return runCommand([&] { dm.ConnectDatabase(path); }); }

} // namespace

// The login window tests need no database; the connect tests open copies made by shelldb, and the
// server tests expect the loopback server that testenv describes.
class TestConnect : public QObject
{
    Q_OBJECT

private slots:
    // Settings of this run only: other test programs may run at the same time.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    // Runs before every test function, so each test's checks of Messages start from what
    // resetScript leaves, not from the previous test's messages or answers.
    void init() { Messages::resetScript(); }

    void connectionString_data();
    void connectionString();
    void loginChecks_data();
    void loginChecks();
    void loginLocationSwitch();
    void loginWritesSettingsUpperCase();
    void histories();
    void installationMode();

    // These open local copies through the embedded engine and check messages, the recent list and
    // schema upgrades.
    void emptyDatabaseInitialisedInOrder();
    void missingFileLeavesNotConnected();
    void recentListGetsTheClosedDatabase();
    void anotherProgramsDatabaseIsRefused();
    void olderDatabaseOnOpen_data();
    void olderDatabaseOnOpen();

    // All but serverLoginCancelled go through REQUIRE_SERVER; that one never reaches a server
    // because its login is cancelled.
    void serverGoodLogin();
    void serverWrongLoginKeepsConnection();
    void serverLoginCancelled();
    void serverViewerRefusedWrite();
    void serverLoginWindowEndToEnd();
    void serverLocationLocalGoesThroughTheServer();
    void serverOlderDatabaseIsNotUpgraded();

private:
    QString makeServerDatabase();
    // The temporary directory lives as long as the test object, so the XDG_CONFIG_HOME set in
    // initTestCase stays valid for the whole run and goes with it.
    QTemporaryDir m_config;
};

// The database name, and the service manager that server mode reaches for the same settings.
void TestConnect::connectionString_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("service");
    // Protocol 0 ignores the host: the database string is the path alone, and the service manager
    // is reached on localhost.
    QTest::newRow("Local") << 0 << "C:\\Data\\A.FDB" << "localhost:service_mgr";
    // Example: host "srv1" with the path gives the UNC form \\srv1\C:\Data\A.FDB, and its service
    // manager \\srv1\service_mgr.
    QTest::newRow("NetBEUI") << 1 << "\\\\srv1\\C:\\Data\\A.FDB" << "\\\\srv1\\service_mgr";
    QTest::newRow("SPX") << 2 << "srv1:C:\\Data\\A.FDB" << "srv1:service_mgr";
    QTest::newRow("TCP/IP") << 3 << "srv1:C:\\Data\\A.FDB" << "srv1:service_mgr";
}

void TestConnect::connectionString()
{
    QFETCH(int, protocol);
    QFETCH(QString, expected);
    QFETCH(QString, service);
    QCOMPARE(ConnectionSettings::connectionString(protocol, QStringLiteral("srv1"), QStringLiteral("C:\\Data\\A.FDB")),
             expected);
    ConnectionSettings s;
    s.protocolIndex = protocol;
    s.host = QStringLiteral("srv1");
    // serviceHost() yields the host form for the same protocol, which fb::Service turns into the
    // service manager name.
    QCOMPARE(fb::Service::serviceName(s.serviceHost()), service);
}

void TestConnect::loginChecks_data()
{
    // Each row gives the fields entered, the one message expected and the field that must then
    // have focus; an empty message means the window accepts.
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The trailing space in this message is part of the text compared.
    QTest::newRow("remote without host") << true << "" << 3 << "/db.fdb" << "U" << "p"
                                         << "Please enter the Host Server " << "host";
    QTest::newRow("remote without protocol") << true << "srv1" << -1 << "/db.fdb" << "U" << "p"
                                             << "Please enter a Network Protocol" << "protocol";
    // Local skips the host and protocol checks.
    QTest::newRow("local without database") << false << "" << 0 << "" << "U" << "p" << "Please enter a Database Path"
                                            << "database";
    QTest::newRow("no user name") << true << "srv1" << 3 << "/db.fdb" << "" << "p" << "Please enter a User Name"
                                  << "user";
    QTest::newRow("no password") << false << "" << 0 << "/db.fdb" << "U" << "" << "Please enter a Password"
                                 << "password";
    QTest::newRow("all given") << true << "srv1" << 3 << "/db.fdb" << "U" << "p" << "" << "";
}

void TestConnect::loginChecks()
{
    QFETCH(bool, remote);
    QFETCH(QString, host);
    QFETCH(int, protocol);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    TFrmLogin w;
    // Shown so that focus can move and be checked after the failed OK.
    w.show();
    w.setLocationRemote(remote);
    // Host and protocol are only set for remote rows; local rows keep the window's defaults.
    if (remote) {
        w.ComboHost->setEditText(host);
        w.ComboProtocol->setCurrentIndex(protocol);
    }
    w.ComboDatabase->setEditText(database);
    w.ComboUserName->setEditText(user);
    w.EditPassword->setText(password);
    QTest::mouseClick(w.BtnOK, Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY(Messages::texts().isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        return;
    }
    QCOMPARE(Messages::texts(), QStringList{message});
    // A missing field is reported as information, and the window stays open for the user to fill
    // it in.
    QCOMPARE(Messages::log().first().kind, Messages::Kind::Information);
    QVERIFY(w.isVisible());
    const QHash<QString, QWidget *> fields{{"host", w.ComboHost},
                                           {"protocol", w.ComboProtocol},
                                           {"database", w.ComboDatabase},
                                           {"user", w.ComboUserName},
                                           {"password", w.EditPassword}};
    QWidget *expected = fields.value(focus);
    QWidget *got = w.focusWidget();
    // An editable combo box may pass focus to its line edit, a child of it, hence the ancestor
    // test.
    QVERIFY2(got == expected || expected->isAncestorOf(got), qPrintable(focus));
}

void TestConnect::loginLocationSwitch()
{
    TFrmLogin w;
    QVERIFY(w.RadioLocal->isChecked());
    QCOMPARE(w.ComboHost->currentText(), QStringLiteral("Local Host"));
    QVERIFY(!w.ComboHost->isEnabled());
    QCOMPARE(w.ComboProtocol->currentIndex(), 0);
    QCOMPARE(w.ComboRole->currentText(), QStringLiteral("SUPERVISOR"));

    // Switching to remote clears the host and protocol and enables both; switching back restores
    // "Local Host" and protocol 0.
    w.RadioRemote->click();
    QCOMPARE(w.ComboHost->currentText(), QString());
    QVERIFY(w.ComboHost->isEnabled());
    QCOMPARE(w.ComboProtocol->currentIndex(), -1);
    QVERIFY(w.ComboProtocol->isEnabled());

    w.ComboHost->setEditText(QStringLiteral("srv1"));
    w.ComboProtocol->setCurrentIndex(3);
    w.RadioLocal->click();
    QCOMPARE(w.ComboHost->currentText(), QStringLiteral("Local Host"));
    QCOMPARE(w.ComboProtocol->currentIndex(), 0);
    QVERIFY(!w.ComboProtocol->isEnabled());
}

void TestConnect::loginWritesSettingsUpperCase()
{
    TFrmLogin w;
    w.show();
    w.setDatabasePath(QStringLiteral("/data/a.fdb"));
    w.ComboUserName->lineEdit()->setFocus();
    // Typed through key events, and the combo box turns what was typed to upper case, as the next
    // line checks.
    QTest::keyClicks(w.ComboUserName->lineEdit(), QStringLiteral("jsmith"));
    QCOMPARE(w.ComboUserName->currentText(), QStringLiteral("JSMITH"));
    w.EditPassword->setText(QStringLiteral("Secret"));
    w.ComboRole->setCurrentText(QStringLiteral("VIEWER"));
    QVERIFY(w.checkFields());

    ConnectionSettings s;
    w.writeTo(s);
    QCOMPARE(s.userName, QStringLiteral("JSMITH"));
    QCOMPARE(s.password, QStringLiteral("Secret"));
    QCOMPARE(s.role, QStringLiteral("VIEWER"));
    // The host text "Local Host" goes into the settings as it is, while protocol 0 keeps it out of
    // the connection string.
    QCOMPARE(s.host, QStringLiteral("Local Host"));
    QCOMPARE(s.protocolIndex, 0);
    QCOMPARE(s.connectionString(), QStringLiteral("/data/a.fdb"));
}

void TestConnect::histories()
{
    const LoginHistory host = LoginHistory::host();
    // Empties the host history so hosts remembered earlier in this run do not change the counts.
    host.save({});
    for (int i = 0; i < 30; ++i)
        host.remember(QStringLiteral("srv%1").arg(i));
    // After 30 entries the list holds srv29 down to srv5, at most 25; remembering srv10 again
    // moves it to the front without a duplicate, leaving srv29 second and srv4 to srv0 gone.
    QStringList entries = host.remember(QStringLiteral("srv10"));
    QCOMPARE(entries.size(), 25);
    QCOMPARE(entries.first(), QStringLiteral("srv10"));
    QCOMPARE(entries.at(1), QStringLiteral("srv29"));
    QCOMPARE(entries.count(QStringLiteral("srv10")), 1);
    QVERIFY(!entries.contains(QStringLiteral("srv4"))); // the oldest fell off

    // Stored under the names the settings give them.
    QSettings s(QStringLiteral("Velmora"), QStringLiteral("Corvane"));
    // The count and each entry are stored under the "MRU" group with "_Count" and "_ItemN" key
    // names.
    QCOMPARE(s.value(QStringLiteral("MRU/Host MRU_Count")).toInt(), 25);
    QCOMPARE(s.value(QStringLiteral("MRU/Host MRU_Item0")).toString(), QStringLiteral("srv10"));

    // The combo box: leaving the field puts its text first; the database history is separate.
    LoginHistory::database().save({QStringLiteral("/old.fdb")});
    // The combo box loads its entries from the history given when it is made.
    HistoryComboBox combo(LoginHistory::database());
    QCOMPARE(combo.entries(), QStringList{QStringLiteral("/old.fdb")});
    combo.setEditText(QStringLiteral("/new.fdb"));
    // rememberText puts the edit text at the front of the stored history, ahead of the older
    // entry.
    combo.rememberText();
    QCOMPARE(LoginHistory::database().load(), (QStringList{QStringLiteral("/new.fdb"), QStringLiteral("/old.fdb")}));
    // The database history is kept under another application name than the host history, as its
    // own settings.
    QSettings crv(QStringLiteral("Velmora"), QStringLiteral("CRV"));
    QCOMPARE(crv.value(QStringLiteral("MRU/Database MRU_Item1")).toString(), QStringLiteral("/old.fdb"));
    combo.setEditText(QStringLiteral("/old.fdb"));
    // Removes the history entry matching the edit text and leaves the other.
    combo.removeCurrentFromHistory();
    QCOMPARE(LoginHistory::database().load(), QStringList{QStringLiteral("/new.fdb")});
}

void TestConnect::installationMode()
{
    QTemporaryDir dir;
    // The empty directory holds no settings file; when the machine has a system-wide one, the
    // expected mode is whatever that file gives, otherwise Local, so the check holds on either
    // machine.
    QCOMPARE(InstallationMode::read(dir.path()), QFile::exists("/etc/corvane/corvane.conf")
                                                     ? InstallationMode::read(QStringLiteral("/nonexistent"))
                                                     : ConnectionMode::Local);
    {
        // Each QSettings sits in its own block so it writes the file when destroyed, before read()
        // looks at it.
        QSettings s(dir.filePath(QStringLiteral("CRV2008R1.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Connection/Mode"), QStringLiteral("Server"));
    }
    QCOMPARE(InstallationMode::read(dir.path()), ConnectionMode::Server);
    {
        QSettings s(dir.filePath(QStringLiteral("CRV2008R1.conf")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Connection/Mode"), QStringLiteral("Local"));
    }
    QCOMPARE(InstallationMode::read(dir.path()), ConnectionMode::Local);
}

void TestConnect::emptyDatabaseInitialisedInOrder()
{
    // A copy of the empty template: no organisation or options row yet, so the connect step must
    // create both.
    const QString path = shelldb::copy(false, QStringLiteral("empty"));
    TDMod dm;
    QVERIFY(connectTo(dm, path));
    QVERIFY(dm.isConnected());
    // Organisation first, then Options, each as a plain message.
    QCOMPARE(Messages::texts(), (QStringList{kOrgInit, kOptionsInit}));
    QCOMPARE(Messages::log().at(0).kind, Messages::Kind::Plain);
    QCOMPARE(dm.pFIBDataSetOrg->text(QStringLiteral("ORG_NAME")), QStringLiteral("Please enter Organisation Name"));
    QCOMPARE(dm.pFIBDataSetOptions->value(QStringLiteral("RA_REVIEW_PERIOD")).toInt(), 365);
    // A local connection works as SYSDBA in the SUPERVISOR role.
    QCOMPARE(dm.connectionSettings.userName, QStringLiteral("SYSDBA"));
    QCOMPARE(dm.connectionSettings.role, QStringLiteral("SUPERVISOR"));
    // Detached first so the check below opens the file through its own attachment.
    dm.detach();

    // Committed: another attachment sees one row each, and a second open asks nothing.
    {
        shelldb::Sql sql(path);
        QCOMPARE(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORGANISATION")).toInt(), 1);
        QCOMPARE(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM OPTIONS")).toInt(), 1);
        QCOMPARE(sql.scalar(QStringLiteral("SELECT TYPE_OF_WORK FROM ORGANISATION")).toString(),
                 QStringLiteral("Please enter Type of Work"));
        QCOMPARE(sql.scalar(QStringLiteral("SELECT ACTION_REMINDER_PERIOD FROM OPTIONS")).toInt(), 30);
    }
    // Cleared so that only the second open's messages are checked; it must show none.
    Messages::clearLog();
    QVERIFY(connectTo(dm, path));
    QVERIFY(Messages::texts().isEmpty());
}

void TestConnect::missingFileLeavesNotConnected()
{
    const QString good = shelldb::copy(true);
    RecentDatabases recent;
    TDMod dm;
    dm.recentDatabases = &recent;
    // A database is open before the failing connect, so the test sees what happens to an open
    // connection and to the recent list.
    QVERIFY(connectTo(dm, good));
    Messages::clearLog();

    const QString missing = testenv::newDatabasePath(QStringLiteral("missing"));
    QVERIFY(!connectTo(dm, missing));
    QVERIFY(!dm.isConnected());
    const QStringList texts = Messages::texts();
    // Two texts, with kNotOpened last and shown as an error; the first one's wording is not
    // checked here.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.last(), kNotOpened);
    QCOMPARE(Messages::log().last().kind, Messages::Kind::Error);
    // The database that was closed is remembered; the one that failed is not.
    QCOMPARE(recent.paths(), QStringList{good});
}

void TestConnect::recentListGetsTheClosedDatabase()
{
    const QString a = shelldb::copy(true, QStringLiteral("recentA"));
    const QString b = shelldb::copy(true, QStringLiteral("recentB"));
    RecentDatabases recent;
    TDMod dm;
    dm.recentDatabases = &recent;
    QSignalSpy changed(&dm, &TDMod::recentDatabasesChanged);
    QVERIFY(connectTo(dm, a));
    // The first connect closes nothing, so nothing is recent yet.
    QVERIFY(recent.paths().isEmpty());
    QVERIFY(connectTo(dm, b));
    QCOMPARE(recent.paths(), QStringList{a});
    // Reopening the open database closes and opens it again; it stays first.
    QVERIFY(connectTo(dm, b));
    // Connecting to b again closes b and reopens it, so b is added in front of a.
    QCOMPARE(recent.paths(), (QStringList{b, a}));
    QVERIFY(connectTo(dm, b));
    // A further reopen adds no duplicate and keeps the order.
    QCOMPARE(recent.paths(), (QStringList{b, a}));
    // One signal per connect that closed a database: b after a, then b twice more.
    QCOMPARE(changed.count(), 3);
    dm.detach();
    // Detaching keeps b first.
    QCOMPARE(recent.paths().first(), b);
}

void TestConnect::anotherProgramsDatabaseIsRefused()
{
    // Made with an ORGANISATION table but nothing else, so it is a Firebird file without the
    // program's schema.
    const QString other = testenv::newDatabasePath(QStringLiteral("other-program"));
    {
        fb::Attachment att;
        att.create(other, testenv::sysdba());
        fb::Transaction tx(att);
        att.executeImmediate(tx, QStringLiteral("CREATE TABLE ORGANISATION (ORG_NAME VARCHAR(60))"));
        tx.commit();
        att.detach();
    }
    RecentDatabases recent;
    TDMod dm;
    dm.recentDatabases = &recent;
    QVERIFY(!connectTo(dm, other));
    QVERIFY(!dm.isConnected());
    // The refusal names the file, and the usual kNotOpened follows it.
    QCOMPARE(Messages::texts(),
             (QStringList{"The file " + other + " is a Firebird database, but not a records database of Corvane.",
                          kNotOpened}));
    QVERIFY(recent.paths().isEmpty());
    // Nothing was written into it.
    shelldb::Sql sql(other);
    // No row was added, so the refusal came before the connect step's initialising of the
    // Organisation table.
    QCOMPARE(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORGANISATION")).toInt(), 0);
}

// A database an earlier release made: upgraded on the spot when the user agrees (its RIDDOR
// list then opens), opened as it is when not; either way it opens.
void TestConnect::olderDatabaseOnOpen_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("agree");
    QTest::newRow("version 2, upgraded") << 2 << true;
    QTest::newRow("version 2, kept") << 2 << false;
    QTest::newRow("version 4, upgraded") << 4 << true;
}

void TestConnect::olderDatabaseOnOpen()
{
    QFETCH(int, version);
    QFETCH(bool, agree);
    const QString path = shelldb::olderSchema(version, QStringLiteral("older"));
    TDMod dm;
    // Scripts the answer to the upgrade question the connect step asks.
    Messages::answerNext(agree ? Messages::Answer::Yes : Messages::Answer::No);
    // The program shows it is busy while the upgrade runs, and only then.
    QStringList busy;
    // Records each busy on and off in order, to prove it brackets the upgrade alone.
    Messages::setBusyPresenter([&busy](const QString &what, bool on) { busy << (on ? "on: " : "off: ") + what; });
    QVERIFY(connectTo(dm, path));
    // Reset before busy goes out of scope, since the presenter holds a reference to it.
    Messages::setBusyPresenter({});
    const QStringList shown = agree ? QStringList{"on: Upgrading " + path, "off: Upgrading " + path} : QStringList();
    QCOMPARE(busy, shown);
    QVERIFY(dm.isConnected());
    const QList<Messages::Message> log = Messages::log();
    QVERIFY(!log.isEmpty());
    // The first message is the question, naming the path, the old schema version and
    // kSchemaVersion.
    QCOMPARE(log.first().text,
             QStringLiteral("The database %1 was made by an earlier release of Corvane (schema version "
                            "%2). Upgrade it to version %3 now?\n\nThe upgrade works on a copy "
                            "beside the database and replaces it only when complete. Without it, "
                            "some lists, such as RIDDOR Reports, may not open.")
                 .arg(path)
                 .arg(version)
                 .arg(DatabaseCreator::kSchemaVersion));
    QCOMPARE(DatabaseCreator::schemaVersion(dm.pFIBDatabase), agree ? DatabaseCreator::kSchemaVersion : version);
    // The working copy beside the database is gone whether or not the upgrade ran.
    QVERIFY(!QFile::exists(path + QStringLiteral(".upgrade-part")));
    if (agree) {
        // The RIDDOR list opens only on an upgraded database; declined rows skip this.
        QVERIFY(runCommand([&] { dm.pFIBDataSetOutRIDDOR->open(); }));
        QVERIFY(dm.pFIBDataSetOutRIDDOR->isOpen());
    }
    // The records the connect step adds on a new database went into the database now open.
    QVERIFY(!dm.pFIBDataSetOrg->isEmpty());
    // Detached so the second data module below opens the file freshly.
    dm.detach();
    // Asked once: the next open finds nothing to ask about when it was upgraded.
    if (agree) {
        Messages::clearLog();
        TDMod again;
        QVERIFY(connectTo(again, path));
        QVERIFY(Messages::texts().isEmpty());
        again.detach();
    }
}

// --- Server mode ---------------------------------------------------------------------------

QString TestConnect::makeServerDatabase()
{
    // The copy is made readable and writable by every account, since the server opens it under its
    // own.
    const QString file = shelldb::copy(true, QStringLiteral("server"));
    // The server runs as another account: it must be able to write the file.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return file;
}

void TestConnect::serverGoodLogin()
{
    REQUIRE_SERVER();
    const QString file = makeServerDatabase();
    TDMod dm;
    dm.connectionMode = ConnectionMode::Server;
    int shown = 0;
    // Stands in for the login window: keeps the database path the connect step passed in and
    // replaces everything else with the server's settings.
    dm.showLogin = [&](ConnectionSettings &s) {
        ++shown;
        const QString path = s.databasePath;
        s = shelldb::serverSettings(QStringLiteral("SYSDBA"), testenv::sysdbaPassword(), QStringLiteral("SUPERVISOR"));
        s.databasePath = path;
        return true;
    };
    QVERIFY(connectTo(dm, file));
    // Server mode asks for the login exactly once per connect.
    QCOMPARE(shown, 1);
    QVERIFY(dm.isConnected());
    QVERIFY(dm.pFIBServerProperties.isAttached());
    // The database string is "host:path" for the TCP/IP protocol.
    QCOMPARE(dm.pFIBDatabase.database(), testenv::serverHost() + QLatin1Char(':') + file);
    QVERIFY(Messages::texts().isEmpty());
    QVERIFY(!dm.pFIBDataSetOrg->isEmpty());
}

void TestConnect::serverWrongLoginKeepsConnection()
{
    REQUIRE_SERVER();
    const QString local = shelldb::copy(true);
    TDMod dm;
    // A local connection is opened first, to show that a failed server login leaves it in place.
    QVERIFY(connectTo(dm, local));
    Messages::clearLog();

    const QString file = makeServerDatabase();
    dm.connectionMode = ConnectionMode::Server;
    dm.showLogin = [&](ConnectionSettings &s) {
        const QString path = s.databasePath;
        s = shelldb::serverSettings(QStringLiteral("SYSDBA"), QStringLiteral("wrong-password"), QStringLiteral("SUPERVISOR"));
        s.databasePath = path;
        return true;
    };
    QVERIFY(!connectTo(dm, file));
    // A wrong password gives the login message first, then the one about the server.
    QCOMPARE(Messages::texts(), (QStringList{kLoginFailed, kNoServer}));
    // The previous connection is still in use; the settings hold what was entered.
    QVERIFY(dm.isConnected());
    QCOMPARE(dm.pFIBDatabase.database(), local);
    // The settings keep what the login returned even though the connection did not change.
    QCOMPARE(dm.connectionSettings.password, QStringLiteral("wrong-password"));
}

void TestConnect::serverLoginCancelled()
{
    const QString local = shelldb::copy(true);
    TDMod dm;
    QVERIFY(connectTo(dm, local));
    const ConnectionSettings before = dm.connectionSettings;
    dm.connectionMode = ConnectionMode::Server;
    // Cancelling returns false after changing the path; none of those changes may reach the data
    // module.
    dm.showLogin = [](ConnectionSettings &s) {
        s.databasePath = QStringLiteral("/elsewhere.fdb");
        return false;
    };
    // A cancelled login still counts as a command that ran through, and leaves everything as it
    // was.
    QVERIFY(connectTo(dm, QStringLiteral("/chosen.fdb")));
    QVERIFY(dm.isConnected());
    QCOMPARE(dm.connectionSettings.databasePath, before.databasePath);
    QCOMPARE(dm.pFIBDatabase.database(), local);
    QVERIFY(Messages::texts().isEmpty());
}

void TestConnect::serverViewerRefusedWrite()
{
    REQUIRE_SERVER();
    const QString file = makeServerDatabase();
    {
        fb::Attachment att;
        att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
        fb::Transaction tx(att);
        // Users persist in the server's security database between runs; the check happens at commit.
        att.executeImmediate(tx, QStringLiteral("CREATE OR ALTER USER CRVVIEWER PASSWORD 'look'"));
        att.executeImmediate(tx, QStringLiteral("GRANT VIEWER TO CRVVIEWER"));
        tx.commit();
        att.detach();
    }
    TDMod dm;
    dm.connectionMode = ConnectionMode::Server;
    dm.showLogin = [&](ConnectionSettings &s) {
        const QString path = s.databasePath;
        s = shelldb::serverSettings(QStringLiteral("CRVVIEWER"), QStringLiteral("look"), QStringLiteral("VIEWER"));
        s.databasePath = path;
        return true;
    };
    QVERIFY(connectTo(dm, file));
    QVERIFY(Messages::texts().isEmpty());
    // Reading is allowed in the VIEWER role.
    QVERIFY(runCommand([&] { dm.OpenWorkspaceDataSets(Workspace::Departments); }));
    QVERIFY(!dm.pFIBDataSetDepartment->isEmpty());

    // Inserting a department needs a write privilege that VIEWER lacks; the failure ends the
    // command.
    const bool wrote = runCommand([&] {
        dm.pFIBDataSetDepartment->insert();
        dm.pFIBDataSetDepartment->setValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("Viewers Own"));
        dm.pFIBDataSetDepartment->post();
    });
    QVERIFY(!wrote);
    // Only the privilege message is shown.
    QCOMPARE(Messages::texts(), QStringList{kNoPrivilege});
    // The refused row stays in insert state, so the test cancels it to leave the dataset usable.
    QCOMPARE(dm.pFIBDataSetDepartment->state(), Dataset::State::Insert);
    dm.pFIBDataSetDepartment->cancel();
}

void TestConnect::serverLoginWindowEndToEnd()
{
    REQUIRE_SERVER();
    const QString file = makeServerDatabase();
    TDMod dm;
    dm.connectionMode = ConnectionMode::Server;
    // The real login window, run modally through execLogin.
    dm.showLogin = [](ConnectionSettings &s) { return TFrmLogin::execLogin(s); };
    bool filled = false;
    // A zero-time timer fires once the modal login loop is running, so the window is found as the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TFrmLogin *>(QApplication::activeModalWidget());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Corvane 2008Database Login"));
        // The login opens with the database path the connect step was given.
        QCOMPARE(w->ComboDatabase->currentText(), file);
        w->RadioRemote->click();
        w->ComboHost->setEditText(testenv::serverHost());
        w->ComboProtocol->setCurrentIndex(ConnectionSettings::TcpIp);
        w->ComboUserName->lineEdit()->setFocus();
        // Typed in lower case; the stored settings hold it in upper case.
        QTest::keyClicks(w->ComboUserName->lineEdit(), QStringLiteral("sysdba"));
        w->EditPassword->setText(testenv::sysdbaPassword());
        filled = true;
        w->BtnOK->click();
    });
    QVERIFY(connectTo(dm, file));
    QVERIFY(filled);
    QVERIFY(dm.isConnected());
    QCOMPARE(dm.connectionSettings.userName, QStringLiteral("SYSDBA"));
    QCOMPARE(dm.connectionSettings.protocolIndex, int(ConnectionSettings::TcpIp));
    // Every field that was entered is remembered for the next login.
    QCOMPARE(LoginHistory::host().load().first(), testenv::serverHost());
    // The user name history keeps the upper-case form.
    QCOMPARE(LoginHistory::userName().load().first(), QStringLiteral("SYSDBA"));
    QCOMPARE(LoginHistory::database().load().first(), file);
}

// Location "Local" in server mode means the server on this machine, never the embedded engine,
// which would open the file exclusively: other users reach the same database meanwhile.
void TestConnect::serverLocationLocalGoesThroughTheServer()
{
    ConnectionSettings local;
    local.protocolIndex = ConnectionSettings::Local;
    local.databasePath = QStringLiteral("/data/a.fdb");
    // In server mode a local location goes to the local server as "localhost:path"; in local mode
    // the path goes to the embedded engine as it is.
    QCOMPARE(local.connectionString(ConnectionMode::Server), QStringLiteral("localhost:/data/a.fdb"));
    QCOMPARE(local.connectionString(ConnectionMode::Local), QStringLiteral("/data/a.fdb"));

    REQUIRE_SERVER();
    const QString port = qEnvironmentVariable("CRV_TEST_SERVER_PORT");
    // Points the local server at the test server's port; Restore puts "localhost" back when the
    // test returns, including an early return from a failed check.
    ConnectionSettings::setLocalServer("localhost/" + port);
    struct Restore
    {
        ~Restore() { ConnectionSettings::setLocalServer(QStringLiteral("localhost")); }
    } restore;

    const QString file = makeServerDatabase();
    TDMod dm;
    dm.connectionMode = ConnectionMode::Server;
    dm.showLogin = [](ConnectionSettings &s) { return TFrmLogin::execLogin(s); };
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TFrmLogin *>(QApplication::activeModalWidget());
        QVERIFY(w);
        // The login window opens with Local selected, and only the user and password are entered.
        QVERIFY(w->RadioLocal->isChecked());
        w->ComboUserName->setEditText(QStringLiteral("SYSDBA"));
        w->EditPassword->setText(testenv::sysdbaPassword());
        w->BtnOK->click();
    });
    QVERIFY(connectTo(dm, file));
    QVERIFY(Messages::texts().isEmpty());
    QCOMPARE(dm.connectionSettings.protocolIndex, int(ConnectionSettings::Local));
    // The connection string joins the local server set above, a colon and the file.
    QCOMPARE(dm.pFIBDatabase.database(), "localhost/" + port + ':' + file);
    QVERIFY(dm.pFIBServerProperties.isAttached());

    // A second attachment from outside the data module proves the file is not held exclusively: at
    // least two user attachments are counted.
    fb::Attachment other;
    other.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
    {
        fb::Transaction tx(other);
        fb::Statement st(tx, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        st.open();
        QVERIFY(st.fetch());
        QVERIFY(st.value(0).toInt() >= 2);
    }
    other.detach();
}

// A server's database may be open elsewhere: the user is told, nothing is upgraded.
void TestConnect::serverOlderDatabaseIsNotUpgraded()
{
    REQUIRE_SERVER();
    const QString file = shelldb::olderSchema(2, QStringLiteral("server-older"));
    // Made writable for the server's account, as makeServerDatabase does for its copies.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    TDMod dm;
    dm.connectionMode = ConnectionMode::Server;
    dm.showLogin = [&](ConnectionSettings &s) {
        const QString path = s.databasePath;
        s = shelldb::serverSettings(QStringLiteral("SYSDBA"), testenv::sysdbaPassword(), QStringLiteral("SUPERVISOR"));
        s.databasePath = path;
        return true;
    };
    QVERIFY(connectTo(dm, file));
    QVERIFY(dm.isConnected());
    // The first message must advise an administrator's upgrade; on failure every text shown is
    // printed.
    QVERIFY2(!Messages::texts().isEmpty() && Messages::texts().first().contains(
                                                 QStringLiteral("an administrator upgrades it with crvadmin upgrade")),
             qPrintable(Messages::texts().join(u'\n')));
    // Only an OK button: the user is told, not asked.
    QCOMPARE(Messages::log().first().buttons, Messages::Buttons::Ok);
    // The schema version stays at 2, so nothing was upgraded through the server.
    QCOMPARE(DatabaseCreator::schemaVersion(dm.pFIBDatabase), 2);
    dm.detach();
}

// TestConnect is declared in this file, so its moc output is included here for Q_OBJECT.
QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
