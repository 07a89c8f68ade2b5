// Maintain > Personal Data as a supervisor and as a system user on the server: the rules with
// their suggestions, the records kept past them, and who may change what.
#include "ServerLogin.h"
#include "ShellTestDb.h"
#include "TestProgram.h"
#include "app/TFrmPersonalData.h"
#include "data/Messages.h"
#include "data/RetentionRules.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using testprog::Program;

void shot(QWidget &w, const char *name)
{
    if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
        w.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath(QLatin1String(name)));
}

QSpinBox *yearsBox(TFrmPersonalData &w, const char *kind)
{
    return w.rules()->findChild<QSpinBox *>(QLatin1String(kind));
}

} // namespace

class TstPersonalDataWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    // A supervisor opens it from the menu, sets a rule and sees the record kept past it.
    void supervisorSetsARuleAndSeesTheRecords()
    {
        const QString db = shelldb::copy(false, "personal");
        {
            shelldb::Sql sql(db);
            sql.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (41, '%1')")
                         .arg(QDate::currentDate().addYears(-2).toString(Qt::ISODate)));
            sql.exec(QStringLiteral("INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE) VALUES (42, CURRENT_DATE)"));
        }
        Program p(db);
        QVERIFY(p.dm.isConnected());
        QAction *open = p.w.maintainActions.value("TFrmPersonalData");
        QVERIFY(open && open->isEnabled());
        QString opened;
        QTimer::singleShot(0, [&opened] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                opened = d->objectName();
                d->close();
            }
        });
        open->trigger();
        QCOMPARE(opened, QString("TFrmPersonalData"));

        TFrmPersonalData w(p.dm);
        QCOMPARE(w.rules()->rowCount(), int(RetentionRules::kinds().size()));
        for (const RetentionRules::Kind &k : RetentionRules::kinds()) {
            QSpinBox *box = w.rules()->findChild<QSpinBox *>(k.kind);
            QVERIFY(box && box->isEnabled());
            QCOMPARE(box->text(), QString("No rule"));
        }
        QCOMPARE(w.records()->rowCount(), 0);
        QVERIFY(!w.anonymiseButton()->isEnabled());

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
        Messages::clearLog();
        Messages::answerNext(Messages::Answer::No);
        QTest::mouseClick(w.anonymiseButton(), Qt::LeftButton);
        QCOMPARE(Messages::log().size(), 1);
        QVERIFY2(Messages::log().first().text.startsWith("Anonymise 1 record kept past their rule?"),
                 qPrintable(Messages::log().first().text));
        QCOMPARE(w.records()->rowCount(), 1);
        {
            shelldb::Sql sql(p.dm.pFIBDatabase);
            QCOMPARE(sql.count("AUDIT_REDACTED"), 0);
        }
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
        QVERIFY(w.saveRules());
        QVERIFY(RetentionRules::read(p.dm.pFIBDatabase).isEmpty());
        QCOMPARE(w.records()->rowCount(), 0);
    }

    // A system user on the server: the command is disabled, and the window, opened all the
    // same, reads the rules but offers no change.
    void sysuserOnTheServerOnlyReads()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        {
            fb::Attachment att;
            att.attach(testenv::serverPath(file), testenv::sysdba(testenv::sysdbaPassword()));
            RetentionRules::write(att, {{"disease", 40}});
            att.detach();
        }
        shelldb::serverUser(file, "CRVPRIVSYS", "sys1", "SYSUSER");
        Program p(ConnectionMode::Server);
        p.dm.showLogin = [&](ConnectionSettings &s) {
            s = shelldb::serverSettings("CRVPRIVSYS", "sys1", "SYSUSER");
            s.databasePath = file;
            return true;
        };
        p.start();
        p.w.OpenDatabase();
        QVERIFY(p.dm.isConnected());
        QVERIFY(!p.w.maintainActions.value("TFrmPersonalData")->isEnabled());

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
};

QTEST_MAIN(TstPersonalDataWindow)
#include "tst_personaldatawindow.moc"
