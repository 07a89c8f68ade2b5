// The options window and the password change, on real databases and the loopback server.
#include "ServerLogin.h"
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "app/HistoryComboBox.h"
#include "app/TFrmChangePassword.h"
#include "app/TFrmLogin.h"
#include "app/TFrmOptions.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"

#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QRadioButton>

using Messages::Answer;

namespace {

// The exact text the privilege refusal is expected to show; it is compared whole against the
// message log, so it must match the program's message character for character.
const QString kNoPrivilege = QStringLiteral("You do not have sufficient Privilages to perform this operation, please "
                                            "check you have selected the correct Role");
// Period columns in the order the defaults are checked in freshDatabaseShowsTheDefaultsAndSaves,
// where the expected list is matched against these names position by position.
const QStringList kPeriods{"RA_REMINDER_PERIOD",   "RA_REVIEW_PERIOD",      "SKILL_QUAL_REMINDER_PERIOD",
                           "EQPT_REMINDER_PERIOD", "EQPT_TEST_PERIOD",      "DSE_REMINDER_PERIOD",
                           "DSE_ASSESSMENT_PERIOD", "ACTION_REMINDER_PERIOD"};

// Returns runCommand's result for the connect, so a failed connect reported through the program
// shows up as false and the test can check it.
bool connectTo(TDMod &dm, const QString &path) { return runCommand([&] { dm.ConnectDatabase(path); }); }

// The server-mode data module logged in as user with role.
bool connectServer(TDMod &dm, const QString &file, const QString &user, const QString &password, const QString &role)
{
    // Set before connecting so that ConnectDatabase goes through showLogin instead of opening the
    // file locally.
    dm.connectionMode = ConnectionMode::Server;
    // Stands in for the login window during connectTo: it replaces the whole settings with the
    // server settings for the given user, password and role, then puts back the database path the
    // connect call had filled in, which that assignment would otherwise overwrite.
    dm.showLogin = [&](ConnectionSettings &s) {
        const QString path = s.databasePath;
        s = shelldb::serverSettings(user, password, role);
        s.databasePath = path;
        return true;
    };
    return connectTo(dm, file);
}

// Searches every form on the window for a spin box bound to column and returns the first one
// found; it returns null when no form has one, and callers dereference the result directly.
QSpinBox *spin(TFrmOptions &w, const QString &column)
{
    for (const Form &f : w.forms())
        if (auto *s = f.control<QSpinBox>(column))
            return s;
    return nullptr;
}

// A menu's entries as it shows them: hidden ones left out, a separator ("-") only between entries.
QStringList shownEntries(const QMenu *menu)
{
    QStringList out;
    bool separator = false;
    for (QAction *a : menu->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            // A separator counts only once something has been shown before it, and it is written
            // out only before the next shown entry. A run of separators therefore becomes one, and
            // a trailing one is dropped. For example, A, separator, hidden B, separator, C gives
            // A, -, C.
            separator = !out.isEmpty();
            continue;
        }
        if (separator) out << QStringLiteral("-");
        separator = false;
        out << a->text();
    }
    return out;
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Points the config location at a temporary directory for the whole run, so that anything the
    // program stores, such as what the login window remembers, lands where serverPasswordChange
    // can search it.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }
    void init()
    {
        // Every test starts with no scripted answers and an empty log, because the later checks
        // compare the whole log.
        Messages::resetScript();
        Messages::clearLog();
    }

    void freshDatabaseShowsTheDefaultsAndSaves()
    {
        TDMod dm;
        QVERIFY(connectTo(dm, shelldb::copy(false)));
        // Drops anything the connect logged, so the checks below see only what the window logs.
        Messages::clearLog();
        // The options record is opened before the window is built, and the window shows its values
        // from that open record.
        dm.pFIBDataSetOptions->open();
        {
            TFrmOptions w(dm);
            w.show();
            QCOMPARE(w.windowTitle(), QString("Maintain Options"));
            QCOMPARE(w.tabs()->currentIndex(), 0);
            QStringList tabs;
            for (int i = 0; i < w.tabs()->count(); ++i)
                tabs << w.tabs()->tabText(i);
            QCOMPARE(tabs, (QStringList{"Risk Assessments", "Skills and Quals.", "Equipment",
                                        "Display Screen Equipment", "Actions", "Server Edition", "Attachments",
                                        "Reminders"}));
            // Files up to 25 MB unless changed; none may be refused outright.
            QCOMPARE(spin(w, "ATTACHMENT_LIMIT_MB")->value(), 25);
            QCOMPARE(spin(w, "ATTACHMENT_LIMIT_MB")->minimum(), 1);
            QList<int> values;
            for (const QString &c : kPeriods)
                values << spin(w, c)->value();
            // These are the defaults, paired with kPeriods by position: 30 for each reminder
            // period and 365 for the review, test and assessment periods.
            QCOMPARE(values, (QList<int>{30, 365, 30, 30, 365, 30, 365, 30}));
            // The shown text is checked too, so the number appears with no suffix or other
            // formatting.
            QCOMPARE(spin(w, "RA_REMINDER_PERIOD")->text(), QString("30"));
            QCOMPARE(shownEntries(w.findChild<QMenuBar *>()->actions().first()->menu()),
                     (QStringList{"&Edit Record", "Save Record", "-", "Close"}));
            QStringList hints;
            for (QAction *a : w.toolBar()->actions())
                if (a->isVisible()) hints << a->toolTip();
            // Only visible tool buttons are compared, and they are compared by tooltip.
            QCOMPARE(hints, (QStringList{"Edit", "Post"}));
            auto *log = w.forms().at(5).control<DBCheckBox>("LOG");
            // LOG starts unchecked on a fresh database. It is clicked further down, so the saved
            // row can show that the change was posted.
            QVERIFY(log && !log->isChecked());
            QVERIFY(w.forms().at(5).control<QLineEdit>("CENTRAL_REPORTING_EMAIL")->text().isEmpty());

            // Three years is the most; a blank is not taken.
            QSpinBox *ra = spin(w, "RA_REMINDER_PERIOD");
            // A value above the allowed range is clamped by the spin box to kMaxPeriod rather than
            // refused.
            ra->setValue(1096);
            QCOMPARE(ra->value(), TFrmOptions::kMaxPeriod);
            ra->setValue(45);
            // Changing a spin box puts the options dataset into Edit, and that is what makes the
            // close box ask about saving.
            QCOMPARE(dm.pFIBDataSetOptions->state(), Dataset::State::Edit);

            // The close box asks; Cancel keeps the window and the change.
            Messages::answerNext(Answer::Cancel);
            // The scripted Cancel answers the save prompt, so the close is refused.
            w.close();
            QVERIFY(w.isVisible());
            QCOMPARE(Messages::texts(), QStringList{"Do you want to Save changes?"});
            QCOMPARE(ra->value(), 45);
            log->click();
            w.okButton()->click();
            QVERIFY(!w.isVisible());
        }
        // Closed before the table is read directly, and reopened further down so that the new
        // window reads the stored value.
        dm.pFIBDataSetOptions->close();
        shelldb::Sql sql(dm.connectionSettings.databasePath);
        // Both columns are joined into one string, so "45 Yes" shows that the period and the
        // checkbox were posted in the same save.
        QCOMPARE(sql.scalar("SELECT RA_REMINDER_PERIOD || ' ' || LOG FROM OPTIONS").toString(), QString("45 Yes"));

        dm.pFIBDataSetOptions->open();
        TFrmOptions again(dm);
        QCOMPARE(spin(again, "RA_REMINDER_PERIOD")->value(), 45);
    }

    // The outstanding lists read the periods at their next read: no restart.
    void reminderPeriodTakesEffectAtTheNextRead()
    {
        TDMod dm;
        QVERIFY(connectTo(dm, shelldb::copy(true)));
        {
            shelldb::Sql sql(dm.connectionSettings.databasePath);
            sql.exec("INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, STATUS, NEXT_REVIEW_DATE) "
                     "VALUES ('General', 'Due in two hundred days', 'Completed', CURRENT_DATE + 200)");
        }
        // Reopens OutRA on every call so its query runs again with the current options. fetchAll
        // loads every row before locate looks for the test row. It returns whether that row is
        // listed.
        auto outstanding = [&] {
            dm.OpenOutstandingDataSets();
            dm.pFIBDataSetOutRA->close();
            dm.pFIBDataSetOutRA->open();
            dm.pFIBDataSetOutRA->fetchAll();
            return dm.pFIBDataSetOutRA->locate("RA_NAME", "Due in two hundred days");
        };
        // With the default reminder period of 30 days, a review due in 200 days is not yet
        // outstanding.
        QVERIFY(!outstanding());
        dm.pFIBDataSetOptions->open();
        {
            TFrmOptions w(dm);
            w.show();
            spin(w, "RA_REMINDER_PERIOD")->setValue(365);
            w.okButton()->click();
        }
        dm.pFIBDataSetOptions->close();
        // After 365 is saved, the same row is listed without a reconnect.
        QVERIFY(outstanding());
    }

    // Only a role that may change OPTIONS saves; others get the privilege message and keep editing.
    void refusedForSysuserOnTheServer()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        shelldb::serverUser(file, "CRVSYSUSER", "sys1", "SYSUSER");
        TDMod dm;
        QVERIFY(connectServer(dm, file, "CRVSYSUSER", "sys1", "SYSUSER"));
        Messages::clearLog();
        // The open goes through runCommand so that its success can be checked like the connect.
        QVERIFY(runCommand([&] { dm.pFIBDataSetOptions->open(); }));
        {
            TFrmOptions w(dm);
            w.show();
            spin(w, "ACTION_REMINDER_PERIOD")->setValue(7);
            spin(w, "EQPT_TEST_PERIOD")->setValue(8);
            w.okButton()->click();
            // After the refusal the window stays open and the dataset stays in Edit, so the user
            // can still cancel or retry.
            QVERIFY(w.isVisible());
            QCOMPARE(Messages::texts(), QStringList{kNoPrivilege});
            QCOMPARE(dm.pFIBDataSetOptions->state(), Dataset::State::Edit);
            // Cancel throws away the pending edit before the dataset is closed.
            w.cancelButton()->click();
        }
        dm.pFIBDataSetOptions->close();
        // A separate SYSDBA attachment confirms that the refused values never reached the table:
        // the two columns still hold their defaults, 30 and 365.
        fb::Attachment att;
        att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
        {
            fb::Transaction tx(att);
            fb::Statement st(tx, "SELECT ACTION_REMINDER_PERIOD, EQPT_TEST_PERIOD FROM OPTIONS");
            st.open();
            QVERIFY(st.fetch());
            QCOMPARE(st.value(0).toInt(), 30);
            QCOMPARE(st.value(1).toInt(), 365);
            st.close();
            tx.commit();
        }
        att.detach();
    }

    // Each row fills in one failing combination. The first row has all three fields empty, yet
    // only the old-password message is expected, so the checks run in order and stop at the first
    // failure.
    void passwordChecksInOrder_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("confirmText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("old empty") << "" << "" << "" << "Please enter your Old Password" << "OldPassword";
        // The held password is "secret", so the same letters in capitals fail: the comparison is
        // case-sensitive.
        QTest::newRow("old in another case")
            << "SECRET" << "new" << "new"
            << "Old Password does not match that held on record for this User, change of password is not allowed."
            << "OldPassword";
        QTest::newRow("new empty") << "secret" << "" << "x" << "Please enter a New Password" << "NewPassword";
        // The confirmation is not trimmed, so a trailing blank makes it fail. Focus then goes to
        // NewPassword, not to the confirmation box.
        QTest::newRow("confirmation with a trailing blank")
            << "secret" << "new" << "new " << "Password confirmation failed, please try again." << "NewPassword";
    }
    void passwordChecksInOrder()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, confirmText);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TDMod dm;
        dm.connectionMode = ConnectionMode::Server;
        // Only the held password is set and no connection is made, so every row is decided by the
        // form's own checks.
        dm.connectionSettings.password = QStringLiteral("secret");
        TFrmChangePassword w(dm);
        w.show();
        // Making the window active lets QApplication::focusWidget report the field that the form
        // moved focus to.
        QApplication::setActiveWindow(&w);
        w.oldPassword()->setText(oldText);
        w.newPassword()->setText(newText);
        w.confirmPassword()->setText(confirmText);
        w.okButton()->click();
        QCOMPARE(Messages::texts(), QStringList{message});
        QVERIFY(w.isVisible());
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(dm.connectionSettings.password, QString("secret"));

        // At most 32 characters can be typed.
        w.newPassword()->clear();
        // Typing 40 characters leaves only kMaxLength of them in the field.
        QTest::keyClicks(w.newPassword(), QString(40, QLatin1Char('x')));
        QCOMPARE(w.newPassword()->text().size(), TFrmChangePassword::kMaxLength);
    }

    void localModeHasNoPasswordToChange()
    {
        TDMod dm;
        QVERIFY(connectTo(dm, shelldb::copy(false)));
        Messages::clearLog();
        // In local mode the call returns 2 and logs kLocalPasswordMessage instead of opening the
        // window.
        QCOMPARE(openChangePassword(dm, nullptr), 2);
        QCOMPARE(Messages::texts(), QStringList{kLocalPasswordMessage});
    }

    // On the real server: the change, a login with the new password, the old one refused, a
    // second change needing the new one, and no password in the settings file.
    void serverPasswordChange()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        shelldb::serverUser(file, "CRVPWUSER", "first1", "SYSUSER");
        // Logged in through the login window, which remembers what was entered.
        TDMod dm;
        dm.connectionMode = ConnectionMode::Server;
        dm.showLogin = [](ConnectionSettings &s) { return TFrmLogin::execLogin(s); };
        // execLogin blocks inside connectTo, so this zero-delay timer is queued first. It fires
        // while the modal login window is running, fills the window in and presses OK.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TFrmLogin *>(QApplication::activeModalWidget());
            QVERIFY(w);
            w->RadioRemote->click();
            w->ComboHost->setEditText(testenv::serverHost());
            w->ComboProtocol->setCurrentIndex(ConnectionSettings::TcpIp);
            w->ComboUserName->setEditText(QStringLiteral("CRVPWUSER"));
            w->EditPassword->setText(QStringLiteral("first1"));
            w->ComboRole->setCurrentText(QStringLiteral("SYSUSER"));
            w->BtnOK->click();
        });
        QVERIFY(connectTo(dm, file));
        QCOMPARE(dm.connectionSettings.userName, QString("CRVPWUSER"));
        Messages::clearLog();
        // Returns true when the window has closed, that is, when OK was accepted.
        auto change = [&](const QString &oldText, const QString &newText) {
            TFrmChangePassword w(dm);
            w.show();
            w.oldPassword()->setText(oldText);
            w.newPassword()->setText(newText);
            w.confirmPassword()->setText(newText);
            w.okButton()->click();
            return !w.isVisible();
        };
        QVERIFY(change("first1", "second2"));
        QCOMPARE(Messages::texts(), QStringList{"Password Changed Successfully"});
        // A successful change updates the password held in connectionSettings.
        QCOMPARE(dm.connectionSettings.password, QString("second2"));

        // The program now holds the new one; the old one is refused by the program and by the server.
        Messages::clearLog();
        // The form now compares against the held "second2", so the old "first1" fails before
        // anything is sent to the server.
        QVERIFY(!change("first1", "third3"));
        QVERIFY(Messages::texts().first().startsWith("Old Password does not match"));
        {
            TDMod other;
            // Fresh data modules log in from scratch: the server refuses first1 and accepts
            // second2 without logging any message.
            QVERIFY(!connectServer(other, file, "CRVPWUSER", "first1", "SYSUSER"));
            TDMod again;
            Messages::clearLog();
            QVERIFY(connectServer(again, file, "CRVPWUSER", "second2", "SYSUSER"));
            QVERIFY(Messages::texts().isEmpty());
        }

        // The server refusing the change: the error reporter, then the program's own line; the
        // password held stays the old one.
        Messages::clearLog();
        // The host is then pointed at an address where the server call fails. The window still
        // closes, but the held password must stay as it was.
        const QString held = dm.connectionSettings.password;
        dm.connectionSettings.host = QStringLiteral("127.0.0.1/1"); // nothing listens there
        QVERIFY(change(held, "fourth4"));
        QCOMPARE(Messages::texts().last(), QString("An Error occurred, Password could not be changed."));
        // At least two messages are logged: the error reporter's output and then the final line.
        QVERIFY(Messages::texts().size() >= 2);
        QCOMPARE(dm.connectionSettings.password, held);

        // Nothing the login remembered holds a password.
        QDirIterator it(m_config.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            for (const char *pw : {"first1", "second2"})
                QVERIFY2(!text.contains(pw), qPrintable(f.fileName()));
        }
    }

private:
    // Created when the test object is built and removed when it is destroyed, so each run starts
    // with an empty config.
    QTemporaryDir m_config;
};

// Creates the application and runs every private slot in declaration order, calling init before
// each test.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
