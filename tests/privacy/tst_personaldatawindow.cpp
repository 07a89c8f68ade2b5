// Maintain > Personal Data as a supervisor and as a system user on the server: the rules with
// their suggestions, the records kept past them, and who may change what.
#include "ServerLogin.h"
#include "ShellTestDb.h"
#include "TestProgram.h"
#include "app/TFrmPersonalData.h"
#include "data/FolderPrompt.h"
#include "data/Messages.h"
#include "data/RetentionRules.h"
#include "ui/editors/TFrmPer.h"
#include "ui/main/WorkspaceDefs.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using testprog::Program;

// Saves a grab of the widget under the given name into the folder named by CRV_SHOT_DIR, and does
// nothing when that variable is unset, so ordinary runs write no images.
void shot(QWidget &w, const char *name)
{
    if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
        w.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath(QLatin1String(name)));
}

// Looks the spin box up by object name among the rules table's children, so each box must be named
// after its retention kind; the result is null for a kind with no box, and the callers dereference
// it directly.
QSpinBox *yearsBox(TFrmPersonalData &w, const char *kind)
{
    return w.rules()->findChild<QSpinBox *>(QLatin1String(kind));
}

} // namespace

// Drives the Personal Data window, the person editor's subject access command and the safety
// representatives preview through a running program, with answers to questions and folder prompts
// queued through Messages.
class TstPersonalDataWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Points XDG_CONFIG_HOME at a temporary folder for the whole run, so settings the program
    // writes go there and are removed with m_config.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    // A supervisor opens it from the menu, sets a rule and sees the record kept past it.
    void supervisorSetsARuleAndSeesTheRecords()
    {
        // Two accidents: 41 is dated two years back and 42 today, so the 1-year rule set below
        // makes only 41 past retention.
        const QString db = shelldb::copy(false, "personal");
        {
            shelldb::Sql sql(db);
            sql.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (41, '%1')")
                         .arg(QDate::currentDate().addYears(-2).toString(Qt::ISODate)));
            sql.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (42, CURRENT_DATE)"));
        }
        Program p(db);
        QVERIFY(p.dm.isConnected());
        // For a supervisor on this copy the Maintain command must exist and be enabled.
        QAction *open = p.w.maintainActions.value("TFrmPersonalData");
        QVERIFY(open && open->isEnabled());
        QString opened;
        // A zero timer fires once the modal dialog's own event loop is running; it records the
        // dialog's object name and closes it, so trigger() returns.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                opened = d->objectName();
                d->close();
            }
        });
        open->trigger();
        QCOMPARE(opened, QString("TFrmPersonalData"));

        // A second window built directly, outside the modal loop, so its widgets can be read and
        // clicked.
        TFrmPersonalData w(p.dm);
        // One row per retention kind, and every box shows "No rule" because the copy stores no
        // rules yet.
        QCOMPARE(w.rules()->rowCount(), int(RetentionRules::kinds().size()));
        for (const RetentionRules::Kind &k : RetentionRules::kinds()) {
            QSpinBox *box = w.rules()->findChild<QSpinBox *>(k.kind);
            QVERIFY(box && box->isEnabled());
            QCOMPARE(box->text(), QString("No rule"));
        }
        QCOMPARE(w.records()->rowCount(), 0);
        QVERIFY(!w.anonymiseButton()->isEnabled());

        // With a 1-year rule, accident 41 (two years old) is past and 42 (today) is not; column 1
        // of the records list holds the record key, and the box reads in the singular.
        yearsBox(w, "accident")->setValue(1);
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        QCOMPARE(RetentionRules::read(p.dm.pFIBDatabase), (QMap<QString, int>{{"accident", 1}}));
        QCOMPARE(w.records()->rowCount(), 1);
        QCOMPARE(w.records()->item(0, 1)->text(), QString("41"));
        QCOMPARE(yearsBox(w, "accident")->text(), QString("1 year"));
        QCOMPARE(w.findChild<QLabel *>("pastRetentionCount")->text(), QString("1 record kept past its rule."));
        shot(w, "personal-data.png");

        // Anonymise asks first, naming the count; No changes nothing.
        QVERIFY(w.anonymiseButton()->isEnabled());
        // The log is cleared and the next question is answered No in advance, so the confirmation
        // neither blocks nor changes anything.
        Messages::clearLog();
        Messages::answerNext(Messages::Answer::No);
        QTest::mouseClick(w.anonymiseButton(), Qt::LeftButton);
        QCOMPARE(Messages::log().size(), 1);
        QVERIFY2(Messages::log().first().text.startsWith("Anonymise 1 record kept past their rule?"),
                 qPrintable(Messages::log().first().text));
        // After the No the record is still listed and no redaction has been logged.
        QCOMPARE(w.records()->rowCount(), 1);
        {
            shelldb::Sql sql(p.dm.pFIBDatabase);
            QCOMPARE(sql.count("AUDIT_REDACTED"), 0);
        }
        // Yes anonymises: the row leaves the list, and AUDIT_REDACTED gains one row of kind and
        // key joined by a bar. ACCIDENT still holds both rows, so anonymising keeps the record
        // rather than deleting it.
        Messages::answerNext(Messages::Answer::Yes);
        QTest::mouseClick(w.anonymiseButton(), Qt::LeftButton);
        QCOMPARE(w.records()->rowCount(), 0);
        QVERIFY(!w.anonymiseButton()->isEnabled());
        {
            shelldb::Sql sql(p.dm.pFIBDatabase);
            QCOMPARE(sql.texts("SELECT RECORD_KIND, RECORD_KEY FROM AUDIT_REDACTED"), QStringList{"accident|41"});
            QCOMPARE(sql.count("ACCIDENT"), 2);
        }

        // Back to no rule: nothing is listed.
        yearsBox(w, "accident")->setValue(0);
        // saveRules() reports success, and 0 years removes the rule, which leaves the list empty.
        QVERIFY(w.saveRules());
        QVERIFY(RetentionRules::read(p.dm.pFIBDatabase).isEmpty());
        QCOMPARE(w.records()->rowCount(), 0);
    }

    // A system user on the server: the command is disabled, and the window, opened all the
    // same, reads the rules but offers no change.
    void sysuserOnTheServerOnlyReads()
    {
        // Skipped without a server. SYSDBA stores a rule before the system user logs in, so there
        // is something for that user to read.
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        {
            fb::Attachment att;
            att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
            RetentionRules::write(att, {{"disease", 40}});
            att.detach();
        }
        // Creates the login CRVPRIVSYS with the SYSUSER role on the copied database.
        shelldb::serverUser(file, "CRVPRIVSYS", "sys1", "SYSUSER");
        Program p(ConnectionMode::Server);
        // The login prompt is replaced by settings for that user; returning true accepts them.
        p.dm.showLogin = [&](ConnectionSettings &s) {
            s = shelldb::serverSettings("CRVPRIVSYS", "sys1", "SYSUSER");
            s.databasePath = file;
            return true;
        };
        p.start();
        p.w.OpenDatabase();
        QVERIFY(p.dm.isConnected());
        // For this role the Maintain command is disabled.
        QVERIFY(!p.w.maintainActions.value("TFrmPersonalData")->isEnabled());

        // The window opened anyway shows the stored 40 years but disables the box and both
        // buttons. saveRules() returns false, anonymise() reports 0 records, and the stored rule
        // is unchanged.
        TFrmPersonalData w(p.dm);
        QCOMPARE(yearsBox(w, "disease")->value(), 40);
        QVERIFY(!yearsBox(w, "disease")->isEnabled());
        QVERIFY(!w.saveButton()->isEnabled());
        QVERIFY(!w.saveRules());
        QVERIFY(!w.anonymiseButton()->isEnabled());
        QCOMPARE(w.anonymise(), 0);
        QCOMPARE(RetentionRules::read(p.dm.pFIBDatabase), (QMap<QString, int>{{"disease", 40}}));
        p.dm.detach();
    }

    // The person editor's File > Subject Access Pack...: a folder chosen, the pack written into a
    // new folder there with a pending edit saved first, and a message naming what was written; a
    // Cancel in the progress dialog leaves nothing and says nothing.
    void personEditorWritesThePack()
    {
        // Person keys hold a run of blanks, while the folder name and message below use single
        // spaces.
        Program p(shelldb::copy(true, "sarwindow"));
        QVERIFY(p.dm.isConnected());
        p.w.SwitchWorkspace(Workspace::Personnel);
        const QString person = QStringLiteral("David   Hughes");
        QVERIFY(p.dm.pFIBDataSetPerson->locate("FULL_NAME", person));
        TFrmPer editor(p.dm);
        editor.show();
        QAction *command = editor.subjectAccessAction();
        QVERIFY(command && command->isEnabled());
        QCOMPARE(command->text(), QString("Subject Access Pack\u2026"));
        QMenu *file = editor.findChild<QMenuBar *>()->actions().first()->menu();
        QVERIFY(file->actions().contains(command));

        QTemporaryDir into;
        Messages::clearLog();
        // An unsaved edit is left pending; the command must post it, so afterwards the dataset is
        // no longer editing and the database holds the new notes.
        p.dm.pFIBDataSetPerson->edit();
        p.dm.pFIBDataSetPerson->setValue("NOTES", "Asked for his records on 1 March.");
        // Queues the folder the next folder prompt returns.
        Messages::answerNextFolder(into.path());
        command->trigger();
        QVERIFY(!p.dm.pFIBDataSetPerson->isEditing());
        QCOMPARE(p.count("PERSON", "NOTES = 'Asked for his records on 1 March.'"), 1);
        // Exactly one new folder is made inside the chosen one.
        const QStringList made = QDir(into.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        QVERIFY2(made.first().startsWith("Subject access pack - David Hughes - "), qPrintable(made.first()));
        const QDir pack(QDir(into.path()).filePath(made.first()));
        QVERIFY(pack.exists("subject-access.pdf") && pack.exists("person.csv") && pack.exists("person-skill.csv"));
        QVERIFY(QFile(pack.filePath("person.csv")).size() > 0);
        // value(0) gives an empty string when nothing was said, so the check fails with a readable
        // message instead of crashing.
        const QString said = Messages::texts().value(0);
        QVERIFY2(said.startsWith("The subject access pack of David Hughes was written to " +
                                 QDir::toNativeSeparators(pack.path())),
                 qPrintable(said));
        shot(editor, "person-editor-sar.png");

        // Cancelled at the progress dialog's first showing.
        QTemporaryDir cancelled;
        Messages::clearLog();
        Messages::answerNextFolder(cancelled.path());
        bool sawProgress = false;
        // The progress dialog is cancelled as soon as it first shows; the chosen folder must then
        // stay empty and no message appears.
        QTimer::singleShot(0, [&sawProgress] {
            if (auto *d = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
                sawProgress = d->objectName() == QLatin1String("SubjectAccessProgress");
                d->cancel();
            }
        });
        command->trigger();
        QVERIFY(sawProgress);
        QVERIFY(QDir(cancelled.path()).isEmpty());
        QVERIFY2(Messages::texts().isEmpty(), qPrintable(Messages::texts().join('\n')));

        // No folder chosen: nothing happens.
        Messages::answerNextFolder(QString());
        command->trigger();
        QVERIFY(Messages::texts().isEmpty());
        editor.close();
    }

    // File > Preview for Safety Representatives is offered beside the accident list only, and
    // previews the accidents as the representatives may read them.
    void safetyRepsReportFromTheMenu()
    {
        Program p(shelldb::copy(true, "safetyreps"));
        QAction *preview = p.w.ActionPreviewSafetyReps;
        QVERIFY(p.w.MenuFile->actions().contains(preview));
        p.w.SwitchWorkspace(Workspace::Personnel);
        // The preview is in the File menu throughout but enabled only in the AccidentReports
        // workspace.
        QVERIFY(!preview->isEnabled());
        p.w.SwitchWorkspace(Workspace::AccidentReports);
        QVERIFY(preview->isEnabled());
        Messages::clearLog();
        QString shown;
        // Records the modal preview's class name and title, joined by a bar, then closes it.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                shown = QString::fromLatin1(m->metaObject()->className()) + QLatin1Char('|') + m->windowTitle();
                m->close();
            }
        });
        preview->trigger();
        QVERIFY2(shown.startsWith("reports::ReportPreview|") && shown.contains("safety representatives"),
                 qPrintable(shown));
        // The preview raises no messages.
        QCOMPARE(Messages::texts(), QStringList());
    }
};

// QTEST_MAIN rather than the guiless form, because these tests show widgets.
QTEST_MAIN(TstPersonalDataWindow)
#include "tst_personaldatawindow.moc"
