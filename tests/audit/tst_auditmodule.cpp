// The audit viewer as the program runs it: libOmbrel.so loaded by the main window's View Audit
// Log, sharing the program's report layer. The test links no viewer code of its own.
#include "PdfText.h"
#include "TestProgram.h"
#include "data/Messages.h"
#include "reports/ReportServices.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QPushButton *button(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QAction *action(QWidget *w, const QString &text)
{
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TestAuditModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    // "Save as PDF..." in the viewer's preview asks for the file through the program's message
    // service and writes the report.
    void previewSavesPdfThroughProgramServices()
    {
        const QString db = shelldb::copy(true);
        {
            shelldb::Sql sql(db);
            sql.exec("UPDATE OPTIONS SET LOG = 'Yes'");
            sql.exec("UPDATE ACTION_LIST SET PRIORITY = 'Low' WHERE ACTION_NBR = 1");
        }
        testprog::Program p(db);
        QTRY_VERIFY(p.dm.isConnected());
        // Nothing may start a PDF viewer here; the hook is the program's, so the module's
        // preview must see it gone.
        reports::ReportServices::instance().openFile = nullptr;
        Messages::resetScript();
        Messages::clearLog();

        const QString pdf = testenv::tempDir() + "/audit-from-module.pdf";
        QFile::remove(pdf);
        Messages::answerNextFile(pdf);
        QString viewer, preview;
        bool saved = false;
        QTimer::singleShot(0, [&] {
            QWidget *log = QApplication::activeModalWidget();
            viewer = log ? log->objectName() : QString();
            QPushButton *previewButton = log ? button(log, QStringLiteral("Pre&view")) : nullptr;
            if (!previewButton) {
                if (log)
                    log->close();
                return;
            }
            QTimer::singleShot(0, [&] {
                QWidget *p = QApplication::activeModalWidget();
                preview = p ? QString::fromLatin1(p->metaObject()->className()) : QString();
                if (QAction *save = p ? action(p, QStringLiteral("Save as PDF...")) : nullptr) {
                    save->trigger();
                    saved = true;
                }
                if (p)
                    p->close();
            });
            previewButton->click();
            log->close();
        });
        p.w.ViewAuditLog();

        QCOMPARE(viewer, QStringLiteral("TFrmAuditLog"));
        QCOMPARE(preview, QStringLiteral("reports::ReportPreview"));
        QVERIFY(saved);
        QCOMPARE(Messages::fileLog().size(), 1);
        QCOMPARE(Messages::fileLog().first().title, QStringLiteral("Save Report as PDF"));
        QVERIFY2(QFile::exists(pdf), "the viewer's preview wrote no PDF");
        const QString text = pdftext::page(pdf);
        QVERIFY2(text.contains(QStringLiteral("ACTION_LIST")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("PRIORITY")), qPrintable(text));
        QVERIFY(Messages::texts().isEmpty());
        QVERIFY(p.dm.isConnected());
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestAuditModule)
#include "tst_auditmodule.moc"
