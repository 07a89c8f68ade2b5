// The audit log viewer: its filters, a record's history, CSV, printing, the module entry point,
// and a VIEWER user reading the trail on the server.
#include "ShellTestDb.h"
#include "TestEnv.h"
#include "audit/AuditLogModel.h"
#include "audit/TFrmAuditLog.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Messages.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"
#include "modules/OmbrelExports.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLibrary>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A demo database with logging on and a few changes of known records.
QString loggedDatabase()
{
    const QString path = shelldb::copy(true);
    shelldb::Sql sql(path);
    sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
    sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Low' WHERE ACTION_NBR = 1");
    sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Medium' WHERE ACTION_NBR = 1");
    sql.exec("UPDATE ACTION_LIST SET STATUS = 'On Hold' WHERE ACTION_NBR = 2");
    sql.exec("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Audit Test Stores')");
    return path;
}

QStringList columnShown(TFrmAuditLog &w, const QString &column)
{
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << w.model()->value(r, column);
    return out;
}

} // namespace

class TestAuditViewer : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Messages::resetScript();
        Messages::clearLog();
    }

    void filtersAndHistory()
    {
        const QString path = loggedDatabase();
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        {
            TFrmAuditLog w(att);
            QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            w.show();
            // Newest first: the department's insert, then the action updates.
            QCOMPARE(w.model()->value(0, "TABLE_NAME"), QString("DEPARTMENT"));
            QVERIFY(w.model()->rowCount() > 5);
            QVERIFY(!(w.view()->editTriggers() & QAbstractItemView::AllEditTriggers));

            w.tableBox()->setCurrentText("action_list");
            w.applyFilter();
            QStringList tables = columnShown(w, "TABLE_NAME");
            tables.removeDuplicates();
            QCOMPARE(tables, QStringList{"ACTION_LIST"});
            // The status change also moved its status date, a change of its own.
            QCOMPARE(columnShown(w, "RECORD_KEY"), (QStringList{"2", "2", "1", "1"}));

            // A record's whole history, oldest first.
            w.view()->setCurrentIndex(w.model()->index(2, 0));
            w.showRecordHistory();
            QCOMPARE(columnShown(w, "NEW_VALUE"), (QStringList{"Low", "Medium"}));
            QCOMPARE(w.keyEdit()->text(), QString("1"));

            // A date range that holds nothing today.
            w.clearFilter();
            w.fromCheck()->setChecked(true);
            w.fromDate()->setDate(QDate::currentDate().addDays(1));
            w.applyFilter();
            QCOMPARE(w.model()->rowCount(), 0);
            w.fromDate()->setDate(QDate::currentDate());
            w.toCheck()->setChecked(true);
            w.toDate()->setDate(QDate::currentDate());
            w.userBox()->setCurrentText("sysdba");
            w.applyFilter();
            QVERIFY(w.model()->rowCount() > 5);

            // The CSV holds what is shown, in the order shown.
            const QString csv = testenv::tempDir() + "/viewer.csv";
            w.tableBox()->setCurrentText("ACTION_LIST");
            w.applyFilter();
            Messages::answerNextFile(csv);
            w.exportCsv();
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 5);
            QVERIFY(lines.filter(",ACTION_LIST,2,UPDATE,STATUS,Not Started,On Hold").size() == 1 ||
                    lines.filter(",ACTION_LIST,2,UPDATE,STATUS,").size() == 1);
            QVERIFY(lines.at(4).contains(",ACTION_LIST,1,UPDATE,PRIORITY,High,Low"));
        }
        att.detach();
    }

    // Rows come as the list scrolls, not all at once.
    // A file added to a record and removed again reads as such: its name, size and hash under
    // words, not the table's columns; the trail itself (history, CSV) keeps the stored values.
    void attachmentEntriesReadable()
    {
        const QString path = loggedDatabase();
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        QTemporaryDir dir;
        QFile file(dir.filePath("test certificate.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1500, 'c'));
        file.close();
        const qint64 id = Attachments::add(att, *AttachmentKinds::find("equipment"), "WS-04", file.fileName());
        const QString hash = Attachments::list(att, "EQUIPMENT", "WS-04").first().sha256;
        Attachments::remove(att, id);
        {
            TFrmAuditLog w(att);
            w.show();
            w.tableBox()->setCurrentText("ATTACHMENT");
            w.applyFilter();
            QStringList shown;
            for (int r = 0; r < w.model()->rowCount(); ++r) {
                QStringList cells;
                for (const char *c : {"TABLE_NAME", "OPERATION", "COLUMN_NAME", "OLD_VALUE", "NEW_VALUE"}) {
                    const int column = int(AuditLog::columns().indexOf(c));
                    cells << w.model()->data(w.model()->index(r, column), Qt::DisplayRole).toString();
                }
                shown << cells.join(" | ");
            }
            const QStringList expected{"Attachment | Added | File name |  | test certificate.txt",
                                       "Attachment | Added | Size |  | 1.5 KB (1500 bytes)",
                                       "Attachment | Added | SHA-256 |  | " + hash,
                                       "Attachment | Added | Kept with |  | Equipment",
                                       "Attachment | Added | Record |  | WS-04",
                                       "Attachment | Removed | File name | test certificate.txt | ",
                                       "Attachment | Removed | Size | 1.5 KB (1500 bytes) | "};
            for (const QString &row : expected)
                QVERIFY2(shown.contains(row), qPrintable(row + "\n" + shown.join('\n')));
            QCOMPARE(w.model()->value(0, "TABLE_NAME"), QString("ATTACHMENT"));
            QCOMPARE(w.model()->value(0, "OPERATION"), QString("DELETE"));
        }
        att.detach();
    }

    void readsOnDemand()
    {
        const QString path = shelldb::copy(true);
        {
            shelldb::Sql sql(path);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            // Two records in turn: a record's column changed again in one transaction would share a row.
            sql.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 125) DO BEGIN "
                     "UPDATE ACTION_LIST SET PRIORITY = IIF(PRIORITY = 'Low', 'High', 'Low') WHERE ACTION_NBR = 1; "
                     "UPDATE ACTION_LIST SET PRIORITY = IIF(PRIORITY = 'Low', 'High', 'Low') WHERE ACTION_NBR = 2; "
                     "I = I + 1; END END");
        }
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        {
            AuditLogModel model(att);
            model.select(AuditLog::Filter{}, true);
            QCOMPARE(model.rowCount(), AuditLogModel::kBatch);
            QVERIFY(model.canFetchMore({}));
            // The tester asks for more rows itself, and again while rows are announced.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            model.fetchMore({});
            QVERIFY(model.rowCount() > AuditLogModel::kBatch);
            model.readAll();
            QVERIFY(!model.canFetchMore({}));
            QVERIFY(model.rowCount() >= 251);
        }
        att.detach();
    }

    // The program's way in: the module loaded by name, the window over the host, the borrowed
    // connection still open afterwards.
    void moduleEntryPoint()
    {
        const QString path = loggedDatabase();
        fb::Attachment att;
        att.attach(path, testenv::sysdba());
        QLibrary lib(qEnvironmentVariable("CRV_BIN_DIR") + "/Ombrel");
        QVERIFY2(lib.load(), qPrintable(lib.errorString()));
        auto call = reinterpret_cast<OmbrelCallFunction>(lib.resolve("OmbrelCall"));
        QVERIFY(call);
        QWidget host;
        int rows = -1;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(w);
            auto *grid = w->findChild<QTableView *>("AuditGrid");
            rows = grid ? grid->model()->rowCount() : -1;
            w->grab().save(testenv::tempDir() + "/auditlog.png");
            w->accept();
        });
        call(qApp, &host, att.raw());
        QVERIFY(rows > 5);
        // The program's connection is untouched.
        fb::Transaction tx(att);
        tx.commit();
        att.detach();
    }

    void viewerRoleMayLook()
    {
        REQUIRE_SERVER();
        const QString file = shelldb::serverCopy();
        {
            shelldb::Sql sql(file);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Low' WHERE ACTION_NBR = 1");
        }
        shelldb::serverUser(file, "CRVAUDITVIEW", "view1", "VIEWER");
        fb::Attachment att;
        att.attach(testenv::serverPath(file), fb::ConnectParams{"CRVAUDITVIEW", "view1", "VIEWER"});
        {
            TFrmAuditLog w(att);
            QVERIFY(Messages::texts().isEmpty());
            QVERIFY(w.model()->rowCount() >= 1);
        }
        att.detach();
    }
};

QTEST_MAIN(TestAuditViewer)
#include "tst_auditviewer.moc"
