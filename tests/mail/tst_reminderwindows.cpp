// The Options window's Reminders tab, the settings window and Maintain > Reminders Sent, driven
// as an officer would, against the test mail server.
#include "ReminderDb.h"
#include "ServerLogin.h"
#include "SmtpTestServer.h"
#include "app/ReminderOptionsPage.h"
#include "app/TFrmOptions.h"
#include "app/TFrmReminderSettings.h"
#include "app/TFrmRemindersSent.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "mail/ReminderSettings.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using Messages::Answer;

namespace {

// The result is what runCommand reports for the wrapped ConnectDatabase call, and each test checks
// it with QVERIFY before it uses dm.
bool connectTo(TDMod &dm, const QString &path)
{
    return runCommand([&] { dm.ConnectDatabase(path); });
}

ReminderOptionsPage *page(TFrmOptions &w)
{
    // Finds the page by its tab caption rather than by index, so the tabs may be reordered. The
    // result is null when no tab is captioned Reminders or its widget is not a
    // ReminderOptionsPage, and every caller checks the pointer with QVERIFY.
    for (int i = 0; i < w.tabs()->count(); ++i)
        if (w.tabs()->tabText(i) == QLatin1String("Reminders"))
            return qobject_cast<ReminderOptionsPage *>(w.tabs()->widget(i));
    return nullptr;
}

// Pictures for a look by eye, when asked for.
void shot(QWidget &w, const char *name)
{
    // Saves a picture only when CRV_SHOT_DIR is set, under the given file name in that directory;
    // otherwise this does nothing.
    if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
        w.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath(QLatin1String(name)));
}

} // namespace

// m_dir lives for the whole run and holds the config location and the test mail server's record
// file.
class TstReminderWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Any configuration under the XDG config location is read and written inside the temporary
        // directory, not in the account's own.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        // Keeps any SMTP password in the environment away from the sends these tests make.
        qunsetenv("CORVANE_SMTP_PASSWORD");
    }
    void init()
    {
        // Each test starts with no scripted answers and an empty log, because the tests compare
        // Messages::texts() with exact lists.
        Messages::resetScript();
        Messages::clearLog();
    }

    // A SUPERVISOR sets the server in the settings window, previews who gets what, sends a test
    // mail, and finds it in Reminders Sent with the server's answer.
    void officerSetsUpPreviewsAndTries()
    {
        // The test server records what it receives in windows.jsonl, and its port is typed into
        // the settings window below.
        SmtpTestServer server(m_dir.filePath("windows.jsonl"));
        QVERIFY(server.start());
        TDMod dm;
        QVERIFY(connectTo(dm, reminderdb::make()));
        // Messages from connecting are dropped so that only the window's messages are compared.
        Messages::clearLog();
        // The options dataset is opened before the Options window is built and closed before
        // Reminders Sent is opened.
        dm.pFIBDataSetOptions->open();
        TFrmOptions w(dm);
        w.show();
        ReminderOptionsPage *p = page(w);
        QVERIFY(p);
        QVERIFY(p->changeButton()->isEnabled());
        // The test address starts out as the officer address stored in the test database, and the
        // test mail below goes there.
        QCOMPARE(p->testAddress()->text(), QStringLiteral("officer@example.org"));
        {
            // Kept in its own scope, so the dialog is gone before the page reloads what it saved.
            TFrmReminderSettings s(dm, ReminderSettings::load(dm.pFIBDatabase), &w);
            s.findChild<QLineEdit *>("server")->setText("127.0.0.1");
            s.findChild<QSpinBox *>("port")->setValue(server.port());
            // Index 2 is the choice that the summary below shows as "not encrypted".
            s.findChild<QComboBox *>("security")->setCurrentIndex(2);
            s.findChild<QLineEdit *>("from")->setText("not an address");
            // Refused because From is not an address. Exactly one message is logged, and the
            // result is checked only after the second accept.
            s.accept();
            QCOMPARE(Messages::texts(), QStringList{"From needs one e-mail address (name@example.org)."});
            s.findChild<QLineEdit *>("from")->setText("hs@example.org");
            // A 60-day lead time for tests is what brings the hoist's test, due in 60 days, into
            // the preview.
            s.findChild<QSpinBox *>("tests")->setValue(60);
            s.show();
            shot(s, "reminder-settings.png");
            s.accept();
            QCOMPARE(s.result(), int(QDialog::Accepted));
        }
        // Reads the saved settings back, so the label shows the server, the test server's port and
        // the security chosen above.
        p->reload();
        QCOMPARE(p->findChild<QLabel *>("mailServer")->text(),
                 QStringLiteral("127.0.0.1, port %1, not encrypted").arg(server.port()));

        // Preview only builds text: the server still has no mail when checked below.
        p->preview();
        const QString preview = p->previewText()->toPlainText();
        QVERIFY2(preview.contains("To: boss@example.org (Manager of Works)"), qPrintable(preview));
        QVERIFY(preview.contains("Fix guard on press (owner Ann Lee)"));
        // The hoist's test, due in 60 days, is in with the lead time of 60 days.
        QVERIFY(preview.contains("Hoist"));
        w.tabs()->setCurrentWidget(p);
        shot(w, "options-reminders.png");
        QVERIFY(server.mails().isEmpty());

        Messages::clearLog();
        // Sends to the address in the test field. Exactly one recipient is expected, and the first
        // logged message starts with the success text.
        p->sendTestMail();
        QCOMPARE(server.recipients(), QStringList{"officer@example.org"});
        QCOMPARE(server.mails().first().subject, QStringLiteral("Corvane test mail"));
        QVERIFY2(Messages::texts().value(0).startsWith("The test mail to officer@example.org was sent"),
                 qPrintable(Messages::texts().join('\n')));
        w.cancelButton()->click();
        dm.pFIBDataSetOptions->close();

        // Reminders Sent lists the one test send. Column 2 is the recipient, 4 the kind, 5 the
        // status and 7 the server's reply, which starts with the SMTP success code 250.
        TFrmRemindersSent sent(dm);
        QCOMPARE(sent.table()->rowCount(), 1);
        QCOMPARE(sent.table()->item(0, 2)->text(), QStringLiteral("officer@example.org"));
        QCOMPARE(sent.table()->item(0, 4)->text(), QStringLiteral("Test"));
        QCOMPARE(sent.table()->item(0, 5)->text(), QStringLiteral("Sent"));
        QVERIFY(sent.table()->item(0, 7)->text().startsWith("250"));
        QVERIFY(sent.items()->toPlainText().contains("This is a test mail from Corvane"));
        sent.show();
        shot(sent, "reminders-sent.png");
    }

    // Two officers change the settings at once: the second is told, keeps what was typed, and
    // nothing of theirs is written over the first's.
    void secondSaveIsRefusedAndKept()
    {
        TDMod dm;
        QVERIFY(connectTo(dm, reminderdb::make()));
        Messages::clearLog();
        // Loaded before the other attachment saves, so this copy is out of date when the window
        // tries to save it.
        const ReminderSettings seen = ReminderSettings::load(dm.pFIBDatabase);
        {
            // A second attachment to the same file stands for the first officer, and its save goes
            // through first.
            fb::Attachment other;
            other.attach(dm.connectionSettings.databasePath, testenv::sysdba());
            ReminderSettings s = ReminderSettings::load(other);
            s.set("server", "first.example.org");
            QVERIFY(s.save(other));
            other.detach();
        }
        TFrmReminderSettings s(dm, seen);
        s.show();
        s.findChild<QLineEdit *>("server")->setText("second.example.org");
        // The refused save leaves the window open and keeps the typed server, while the database
        // still holds the first officer's value.
        s.accept();
        QVERIFY(s.isVisible());
        QVERIFY2(Messages::texts().value(0).startsWith("Another user has changed the reminder settings"),
                 qPrintable(Messages::texts().join('\n')));
        QCOMPARE(s.findChild<QLineEdit *>("server")->text(), QStringLiteral("second.example.org"));
        QCOMPARE(ReminderSettings::load(dm.pFIBDatabase).server, QStringLiteral("first.example.org"));
        // Closing with the change asks, and Cancel keeps the window.
        Messages::clearLog();
        // Closing with an unsaved change asks. A scripted Cancel keeps the window, and No closes
        // it without saving.
        Messages::answerNext(Answer::Cancel);
        s.reject();
        QVERIFY(s.isVisible());
        QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
        Messages::answerNext(Answer::No);
        s.reject();
        QVERIFY(!s.isVisible());
    }

    // SYSUSER sees the settings and the preview, but cannot change them or send.
    void readOnlyForSysuserOnTheServer()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        // A SYSUSER account is made on the server copy, and showLogin below connects as it.
        shelldb::serverUser(file, "CRVMAILSYS", "sys1", "SYSUSER");
        TDMod dm;
        dm.connectionMode = ConnectionMode::Server;
        // Stands in for the login dialog: it keeps the path passed to connectTo but takes the
        // account from the SYSUSER settings, and returns true without asking.
        dm.showLogin = [&](ConnectionSettings &s) {
            const QString path = s.databasePath;
            s = shelldb::serverSettings("CRVMAILSYS", "sys1", "SYSUSER");
            s.databasePath = path;
            return true;
        };
        QVERIFY(connectTo(dm, file));
        QVERIFY(runCommand([&] { dm.pFIBDataSetOptions->open(); }));
        TFrmOptions w(dm);
        ReminderOptionsPage *p = page(w);
        QVERIFY(p);
        // For SYSUSER, change and test are disabled, while preview stays enabled and still
        // produces text.
        QVERIFY(!p->changeButton()->isEnabled());
        QVERIFY(!p->testButton()->isEnabled());
        QVERIFY(p->findChild<QPushButton *>("preview")->isEnabled());
        p->preview();
        QVERIFY(!p->previewText()->toPlainText().isEmpty());
        dm.pFIBDataSetOptions->close();
    }
};

QTEST_MAIN(TstReminderWindows)
#include "tst_reminderwindows.moc"
