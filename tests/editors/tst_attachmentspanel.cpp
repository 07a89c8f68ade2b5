// The Attachments tab as an officer uses it: files dropped from the file manager and added
// through Add…, one over the limit refused by name, opened from a private copy, saved elsewhere,
// noted, removed, and counted in the question before the record is deleted.
#include "EditorTestKit.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/FilesPrompt.h"
#include "ui/editors/AttachmentsPanel.h"
#include "ui/editors/TFrmAR.h"
#include "ui/editors/ar/ARInjuredPage.h"
#include "ui/editors/eqpt/TFrmEqpt.h"
#include "ui/editors/ra/RAHazardsPage.h"
#include "ui/editors/ra/TFrmRA.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

using Messages::Answer;

// Stands in for the desktop's viewer.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in call order; the test takes the first one as the path of the
    // opened copy.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, "open", for each file URL opened while this
    // object is the registered handler.
    void open(const QUrl &url) { urls << url; }
};

// A sample database is built once per run, and each test works on its own copy of it; files the
// tests write all go into one temporary directory.
class TestAttachmentsPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<editortest::SampleDatabase> m_sample;
    std::unique_ptr<DmFixture> db;
    // The directory is shared by every test in this object, so a name written earlier may already
    // exist; write truncates it.
    QTemporaryDir m_dir;

    TDMod &dm() { return *db->dm; }

    // Creates or truncates the file and ends the whole run with qFatal if it cannot be opened or
    // is written short; returns the full path, ready to drop or to answer a file prompt with.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return f.fileName();
    }

    // Returns an empty array when the file cannot be opened, so a missing file compares unequal to
    // expected content.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Sends the drag-enter and then the drop, as the file manager would; both must be accepted for
    // the files to reach the panel.
    static void drop(QWidget *target, const QStringList &files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        // The centre of the target's own rect, so the drop lands inside the widget.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }

    // Clearing first leaves exactly one selected row, so the *Selected actions act on that row
    // alone.
    static void select(QTreeWidget *list, int row)
    {
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }

private slots:
    void initTestCase() { m_sample = std::make_unique<editortest::SampleDatabase>(); }
    // A fresh copy before each test, so counts such as zero attachments at the start hold
    // regardless of test order.
    void init() { db = m_sample->copy(); }
    void cleanup() { db.reset(); }
    void cleanupTestCase() { m_sample.reset(); }

    void officerWorksWithTheTab()
    {
        // The dataset is opened and positioned on PC-001 before the editor is built, so the panel
        // takes that record's key.
        dm().OpenWorkspaceDataSets(Workspace::Equipment);
        QVERIFY(dm().pFIBDataSetEqpt->locate("EQUIPMENT_ID", "PC-001"));
        TFrmEqpt e(dm());
        e.show();
        auto *panel = e.findChild<AttachmentsPanel *>();
        QVERIFY(panel);
        // The tab is found by its caption; the panel has to be visible on screen for the
        // drag-and-drop checks.
        for (int i = 0; i < e.tabs()->count(); ++i)
            if (e.tabs()->tabText(i) == "Attachments") e.tabs()->setCurrentIndex(i);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->recordKey(), QString("PC-001"));
        QTreeWidget *list = panel->list();
        QCOMPARE(list->topLevelItemCount(), 0);

        // Two files dropped from the file manager.
        const QByteArray manual = "user manual\n";
        // An image file gets an icon in the name column and the text file does not, which the two
        // icon checks below rely on.
        QImage photo(300, 200, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        const QString photoPath = m_dir.filePath("label photo.png");
        QVERIFY(photo.save(photoPath));
        drop(panel, {write("manual.txt", manual), photoPath});
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(AttachmentsPanel::NameColumn), QString("manual.txt"));
        QCOMPARE(list->topLevelItem(0)->text(AttachmentsPanel::AddedByColumn), QString("SYSDBA"));
        QVERIFY(list->topLevelItem(0)->icon(AttachmentsPanel::NameColumn).isNull());
        QVERIFY(!list->topLevelItem(1)->icon(AttachmentsPanel::NameColumn).isNull());

        // Add… with two files, one over the options' limit: that one is named and refused.
        db->exec("UPDATE OPTIONS SET ATTACHMENT_LIMIT_MB = 1");
        const QString big = write("scan.pdf", QByteArray(1024 * 1024 + 1, 'p'));
        // Queues the paths the next multi-file prompt returns; clearing the log makes texts hold
        // only this step's messages. Only letter.txt is added, so the count goes from 2 to 3.
        Messages::answerNextFiles({big, write("letter.txt", "letter")});
        Messages::clearLog();
        panel->addChosen();
        QCOMPARE(Messages::texts().size(), 1);
        QVERIFY2(Messages::texts().first().contains(QDir::toNativeSeparators(big)) &&
                     Messages::texts().first().contains("1.0 MB (1048577 bytes), more than the limit of 1.0 MB"),
                 qPrintable(Messages::texts().first()));
        QCOMPARE(list->topLevelItemCount(), 3);

        // Save As… through the output-file writer, the suffix kept.
        select(list, 0);
        // No suffix is typed; the saved file gains ".txt" because the prompt's default suffix
        // comes from the attachment's own name.
        const QString saved = m_dir.filePath("saved copy");
        Messages::answerNextFile(saved);
        panel->saveSelected();
        QCOMPARE(read(saved + ".txt"), manual);
        QCOMPARE(Messages::fileLog().last().defaultSuffix, QString("txt"));

        // Open: a private copy for the desktop's viewer.
        UrlCatcher viewer;
        // The handler is set only around openSelected, so no real viewer starts and the URL is
        // captured instead.
        QDesktopServices::setUrlHandler("file", &viewer, "open");
        panel->openSelected();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(viewer.urls.size(), 1);
        const QString copy = viewer.urls.first().toLocalFile();
        // The copy lies under the panel's opened-copies folder and is readable and writable by its
        // owner only.
        QVERIFY(copy.startsWith(AttachmentsPanel::openedCopiesFolder() + "/"));
        QCOMPARE(read(copy), manual);
        QCOMPARE(QFile::permissions(copy),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        // A note typed in place is saved at once.
        list->topLevelItem(1)->setText(AttachmentsPanel::NoteColumn, "Rating plate");
        QCOMPARE(db->scalar("SELECT NOTE FROM ATTACHMENT WHERE FILE_NAME = 'label photo.png'").toString(),
                 QString("Rating plate"));

        // Remove asks first; No keeps the file.
        select(list, 2);
        Messages::answerNext(Answer::No);
        panel->removeSelected();
        QCOMPARE(db->count("ATTACHMENT"), 3);
        Messages::answerNext(Answer::Yes);
        panel->removeSelected();
        QCOMPARE(db->count("ATTACHMENT"), 2);
        QCOMPARE(list->topLevelItemCount(), 2);

        // Deleting the record says what goes with it.
        Messages::clearLog();
        // Answering No keeps the record, so the two remaining attachments are still counted
        // afterwards; the question ends with a blank line and the count.
        Messages::answerNext(Answer::No);
        e.deleteAction()->trigger();
        QCOMPARE(Messages::texts().size(), 1);
        QVERIFY2(Messages::texts().first().endsWith("\n\n2 attached files will be deleted with it."),
                 qPrintable(Messages::texts().first()));
        QCOMPARE(db->count("ATTACHMENT"), 2);
        e.close();
    }

    // A record not saved yet has no key to keep files under: nothing can be added or dropped.
    void newRecordTakesNoFiles()
    {
        dm().OpenWorkspaceDataSets(Workspace::Equipment);
        // Insert state leaves the record without a key, which the empty recordKey check confirms.
        dm().pFIBDataSetEqpt->insert();
        TFrmEqpt e(dm());
        e.show();
        auto *panel = e.findChild<AttachmentsPanel *>();
        QVERIFY(panel);
        QVERIFY(panel->recordKey().isEmpty());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(write("x.txt", "x"))});
        // A refused drag-enter means no drop follows; cancelling then leaves the attachment table
        // empty.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        QVERIFY(!enter.isAccepted());
        e.cancelButton()->click();
        QCOMPARE(db->count("ATTACHMENT"), 0);
    }

    // Injured persons and hazards are edited inside their accident and assessment: each row has
    // its own Attachments tab beside its details, keyed by the row, following the row shown.
    void rowsInsideAnEditorKeepTheirOwnFiles_data()
    {
        // kind is both the switch between the two editors and the name passed to
        // AttachmentKinds::find; firstKey is the key expected for the first row, spaces included.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("firstKey");
        QTest::newRow("injured person") << "injured-person"
                                        << "1|Helen   Marsh";
        QTest::newRow("hazard") << "hazard"
                                << "1|Hot Work";
    }

    void rowsInsideAnEditorKeepTheirOwnFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, firstKey);
        const bool injured = kind == "injured-person";
        // The editor is owned here, so it is destroyed even when a check returns early.
        std::unique_ptr<TFrmEditorBase> editor;
        QTabWidget *rowTabs = nullptr;
        Dataset *rows = nullptr;
        if (injured) {
            dm().OpenWorkspaceDataSets(Workspace::AccidentReports);
            QVERIFY(dm().pFIBDataSetAR->locate("ACCIDENT_NBR", 1));
            auto *e = new TFrmAR(dm());
            editor.reset(e);
            rowTabs = e->injuredPage()->personTabs();
            rows = dm().pFIBDataSetAccPer;
        } else {
            dm().OpenWorkspaceDataSets(Workspace::RiskAssessments);
            QVERIFY(dm().pFIBDataSetRA->locate("RA_NBR", 1));
            auto *e = new TFrmRA(dm());
            editor.reset(e);
            rowTabs = e->hazards()->dimensionTabs();
            rows = dm().pFIBDataSetRAHaz;
        }
        editor->show();
        // The outer tab holding the row tabs is made current first; otherwise the panel inside
        // stays hidden.
        for (int i = 0; i < editor->tabs()->count(); ++i)
            if (editor->tabs()->widget(i)->isAncestorOf(rowTabs)) editor->tabs()->setCurrentIndex(i);
        AttachmentsPanel *panel = nullptr;
        for (int i = 0; i < rowTabs->count(); ++i)
            if (rowTabs->tabText(i) == "Attachments") {
                rowTabs->setCurrentIndex(i);
                // qobject_cast yields null if the Attachments tab holds some other widget, and the
                // check below then fails.
                panel = qobject_cast<AttachmentsPanel *>(rowTabs->widget(i));
            }
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        // Moving the dataset to its first row is what the panel follows; its key must then match
        // firstKey.
        QVERIFY(rows->first());
        QCOMPARE(panel->recordKey(), firstKey);

        drop(panel, {write("scene.txt", "taken at the scene\n")});
        QCOMPARE(panel->list()->topLevelItemCount(), 1);
        const AttachmentKind &k = *AttachmentKinds::find(kind);
        // The file is checked in storage under the kind's name and the row key, not only in the
        // list widget.
        QCOMPARE(Attachments::list(dm().pFIBDatabase, k.name, firstKey).size(), 1);

        // The next row shows its own files: none.
        QVERIFY(rows->next());
        QVERIFY(panel->recordKey() != firstKey);
        QCOMPARE(panel->list()->topLevelItemCount(), 0);
        QVERIFY(rows->first());
        QCOMPARE(panel->list()->topLevelItemCount(), 1);
        editor->close();
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because both Q_OBJECT classes are
// declared in this source file.
QTEST_MAIN(TestAttachmentsPanel)
#include "tst_attachmentspanel.moc"
