// The pages that end a record's report: its pictures two to a page, upright and fitted, with
// their names and notes, then the list of its other files; the print option and crvadmin's
// --no-pictures leaving the pictures out; a picture removed while the report runs.
#include "CatalogueDb.h"
#include "PdfText.h"
#include "ReportDb.h"
#include "RunTool.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Messages.h"
#include "reports/AttachmentPages.h"
#include "reports/ReportPreferences.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRunner.h"
#include "reports/ReportServices.h"
#include "reports/TRModRun.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// One picture in the PDF as pdfimages -list gives it.
struct PdfImage
{
    int page;
    int width;
    int height;
};

std::vector<PdfImage> images(const QString &pdf)
{
    std::vector<PdfImage> out;
    const QStringList lines = pdftext::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    // Two heading lines, then: page num type width height ...
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList f = lines.at(i).simplified().split(' ');
        if (f.size() < 5 || f.at(2) != QLatin1String("image")) continue;
        out.push_back({f.at(0).toInt(), f.at(3).toInt(), f.at(4).toInt()});
    }
    return out;
}

QByteArray jpeg(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPEG");
    return bytes;
}

// A landscape JPEG whose Exif orientation (6) says to turn it a quarter clockwise: upright it
// stands portrait.
QByteArray turnedJpeg(const QSize &size)
{
    QByteArray bytes = jpeg(size, Qt::darkGreen);
    const QByteArray exif = QByteArray::fromHex("ffe10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4d4d002a00000008"
                                                "0001"
                                                "011200030000000100060000"
                                                "00000000");
    bytes.insert(2, exif);
    return bytes;
}

} // namespace

class TstAttachmentPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<catalogue::ReportDb> m_db;
    QString m_toolDb;
    const QString m_report = QStringLiteral("ppReportEqpt");
    const QString m_record = QStringLiteral("WS-04");

    testenv::ToolRun crvadmin(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.remove("QT_QPA_PLATFORM");
        return testenv::runTool("crvadmin", args, env);
    }

    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return f.fileName();
    }

    // Three pictures (one turned by its Exif orientation), a text file and a CSV on the welding set.
    void attachAll(fb::Attachment &db)
    {
        const AttachmentKind &eqpt = *AttachmentKinds::find(QStringLiteral("equipment"));
        const qint64 first = Attachments::add(db, eqpt, m_record, write("earth lead.jpg", jpeg({400, 200}, Qt::red)));
        Attachments::setNote(db, first, QStringLiteral("Frayed earth lead found at the test"));
        Attachments::add(db, eqpt, m_record, write("turned.jpg", turnedJpeg({400, 200})));
        Attachments::add(db, eqpt, m_record, write("rating plate.jpg", jpeg({300, 300}, Qt::blue)));
        Attachments::add(db, eqpt, m_record, write("service notes.txt", "Serviced by the maker.\n"));
        Attachments::add(db, eqpt, m_record, write("readings.csv", "volts,amps\n230,150\n"));
    }

    bool locate()
    {
        m_db->openFor(m_report);
        return m_db->rm->mainDataset(m_report)->locate(TRMod::entry(m_report)->keyField, m_record);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        m_db = std::make_unique<catalogue::ReportDb>(catalogue::demoFile());
        attachAll(m_db->dm->pFIBDatabase);
        m_toolDb = catalogue::demoFile();
        {
            catalogue::ReportDb tool(m_toolDb);
            attachAll(tool.dm->pFIBDatabase);
            tool.path.clear(); // kept for crvadmin
        }
    }

    void cleanupTestCase()
    {
        m_db.reset();
        QFile::remove(m_toolDb);
    }

    void init()
    {
        Messages::clearLog();
        m_db->rm->setPrintPictures(true);
    }

    // Two pictures to a page after the record, each upright and fitted, named and noted; then the
    // other files with their type, size and who added them.
    void picturesTwoToAPageThenTheOtherFiles()
    {
        QVERIFY(locate());
        const QString file = pdf("pictures");
        const auto rendered = m_db->rm->renderPdf(m_report, file);
        QVERIFY(rendered);
        const std::vector<PdfImage> shown = images(file);
        QCOMPARE(int(shown.size()), 3);
        const int firstPage = shown.at(0).page;
        QCOMPARE(shown.at(1).page, firstPage);
        QCOMPARE(shown.at(2).page, firstPage + 1);
        QCOMPARE(rendered->pages, firstPage + 1);
        // As taken, landscape; the turned one upright, portrait; never enlarged past the file's own size.
        QCOMPARE(QSize(shown.at(0).width, shown.at(0).height), QSize(400, 200));
        QCOMPARE(QSize(shown.at(1).width, shown.at(1).height), QSize(200, 400));
        QCOMPARE(QSize(shown.at(2).width, shown.at(2).height), QSize(300, 300));

        const QString pictures = pdftext::page(file, firstPage);
        QVERIFY2(pictures.contains("Pictures earth lead.jpg Frayed earth lead found at the test turned.jpg"),
                 qPrintable(pictures));
        QVERIFY(!pictures.contains("service notes.txt"));
        const QString last = pdftext::page(file, firstPage + 1);
        QVERIFY2(last.contains("rating plate.jpg Other Files Name Type Size Added By Added On"), qPrintable(last));
        QVERIFY2(last.contains("service notes.txt text/plain 23 bytes SYSDBA"), qPrintable(last));
        QVERIFY2(last.contains("readings.csv text/csv 19 bytes SYSDBA"), qPrintable(last));
        // The record's own pages come first, unchanged.
        QVERIFY(pdftext::page(file, 1).contains("WS-04"));
    }

    // Each kind's own record report ends with the pages; the statutory form and the lists do not.
    void whichReportsEndWithFiles()
    {
        QStringList with;
        for (const QString &report : TRMod::reportNames())
            if (TRMod::hasReport(report) && AttachmentPages::appended(TRMod::definition(report))) with << report;
        with.sort();
        QCOMPARE(with, (QStringList{"ppReportAcc", "ppReportAct", "ppReportCOD", "ppReportDSEAss", "ppReportET",
                                    "ppReportEqpt", "ppReportFA", "ppReportLoc", "ppReportPer", "ppReportRA"}));
    }

    // A record without files prints as it always did.
    void recordWithoutFilesHasNoSuchPages()
    {
        m_db->openFor(m_report);
        QVERIFY(m_db->rm->mainDataset(m_report)->locate(TRMod::entry(m_report)->keyField, QStringLiteral("FLT-01")));
        const QString file = pdf("no-files");
        QVERIFY(m_db->rm->renderPdf(m_report, file));
        QVERIFY(images(file).empty());
        const QString text = pdftext::page(file);
        QVERIFY(!text.contains("Pictures") && !text.contains("Other Files"));
    }

    // The print dialog's option leaves the pictures out and is remembered for the next print; the
    // other files are still listed.
    void printOptionLeavesPicturesOut()
    {
        QVERIFY(locate());
        const QString file = pdf("printed");
        reports::ReportServices &services = reports::ReportServices::instance();
        QList<reports::ReportServices::PrintChoices> offered;
        bool answer = false;
        services.printDialog = [&](QPrinter *printer, QWidget *) {
            offered << services.printChoices;
            services.printChoices.pictures = answer;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return true;
        };
        services.openFile = [](const QString &) {};
        QVERIFY(RunReport(*m_db->rm, m_report, QStringLiteral("Printer")));
        QVERIFY(images(file).empty());
        const QString text = pdftext::page(file);
        QVERIFY(!text.contains("earth lead.jpg"));
        QVERIFY(text.contains("service notes.txt"));
        QVERIFY(!reports::ReportPreferences::value("Print/Pictures").toBool());

        answer = true;
        QVERIFY(RunReport(*m_db->rm, m_report, QStringLiteral("Printer")));
        QCOMPARE(int(images(file).size()), 3);
        services.printDialog = nullptr;
        QCOMPARE(offered.size(), 2);
        QVERIFY(offered.at(0).offerPictures);
        QVERIFY(offered.at(0).pictures);
        QVERIFY(!offered.at(1).pictures); // as chosen the time before
        QVERIFY(Messages::log().isEmpty());
    }

    // The print dialog itself: a Pictures tab whose box starts as last chosen and gives the answer.
    void printDialogAsksAboutPictures()
    {
        reports::ReportServices &services = reports::ReportServices::instance();
        services.printChoices = {true, true};
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("dialog.pdf"));
        bool seen = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog) return;
            answer.stop();
            if (auto *box = dialog->findChild<QCheckBox *>("printPictures"); box && box->isChecked()) {
                seen = true;
                box->setChecked(false);
            }
            dialog->accept();
        });
        answer.start(20);
        QVERIFY(reports::ReportServices::standardPrintDialog(&printer, nullptr));
        QVERIFY(seen);
        QVERIFY(!services.printChoices.pictures);
    }

    // The preview shows the record's pictures as last chosen, and its Pictures button switches.
    void previewSwitchesPictures()
    {
        QVERIFY(locate());
        reports::ReportRunner::choosePictures(true);
        int with = 0, without = 0;
        bool offered = false;
        const reports::ReportDef def = TRMod::definition(m_report);
        QVERIFY(m_db->rm->run(def, [&](const reports::ReportData &data) -> bool {
            const reports::ReportRenderer renderer(def, data);
            reports::ReportPreview preview(renderer);
            preview.show();
            if (!QTest::qWaitFor([&] { return preview.pageCount() > 0; })) return false;
            with = preview.pageCount();
            offered = preview.picturesAction() != nullptr;
            if (!offered) return true;
            preview.picturesAction()->setChecked(false);
            (void)QTest::qWaitFor([&] { return preview.pageCount() != with; });
            without = preview.pageCount();
            return true;
        }));
        QVERIFY(offered);
        QCOMPARE(without, with - 2);
        QVERIFY(!reports::ReportRunner::picturesChosen());
        reports::ReportRunner::choosePictures(true);
    }

    // crvadmin prints the pictures unless told --no-pictures; the option is a record report's.
    void crvadminPrintsPictures_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("pictures");
        QTest::newRow("with pictures") << QStringList() << 3;
        QTest::newRow("--no-pictures") << QStringList{"--no-pictures"} << 0;
    }

    void crvadminPrintsPictures()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, pictures);
        const QString out = pdf("crvadmin-" + QString::number(pictures));
        const testenv::ToolRun r =
            crvadmin(QStringList{"report", m_report, "--db", m_toolDb, "--out", out, "--record", m_record} + extra);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QCOMPARE(int(images(out).size()), pictures);
        QVERIFY(pdftext::page(out).contains("readings.csv"));

        const testenv::ToolRun list =
            crvadmin({"report", "ppReportEqptList", "--db", m_toolDb, "--out", pdf("list"), "--no-pictures"});
        QCOMPARE(list.exitCode, 2);
        QVERIFY2(list.err.contains("--no-pictures is for record reports"), qPrintable(list.err));
    }

    // A picture someone removes while the report runs prints as a note in its place, not as a
    // failed report or a blank.
    void pictureRemovedMeanwhileIsSaid()
    {
        const AttachmentKind &eqpt = *AttachmentKinds::find(QStringLiteral("equipment"));
        fb::Attachment &db = m_db->dm->pFIBDatabase;
        const qint64 id = Attachments::add(db, eqpt, m_record, write("gone.jpg", jpeg({100, 100}, Qt::black)));
        QVERIFY(locate());
        QByteArray document;
        const reports::ReportDef def = TRMod::definition(m_report);
        QVERIFY(m_db->rm->run(def, [&](const reports::ReportData &data) {
            // Another user's attachment removes it after the list was read.
            fb::Attachment other;
            other.attach(m_db->path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QString()});
            Attachments::remove(other, id);
            other.detach();
            document = reports::ReportRenderer(def, data).pdf();
            return !document.isEmpty();
        }));
        const QString file = write("removed.pdf", document);
        QCOMPARE(int(images(file).size()), 3);
        QVERIFY2(pdftext::page(file).contains("This picture could not be read. gone.jpg"),
                 qPrintable(pdftext::page(file)));
    }

    // Files kept with the rows a record owns print with it, named by their row.
    void ownedRowsFilesPrintWithTheRecord()
    {
        const AttachmentKind &hazard = *AttachmentKinds::find(QStringLiteral("hazard"));
        fb::Attachment &db = m_db->dm->pFIBDatabase;
        const QString key = AttachmentKinds::joinKey({QStringLiteral("2"), QStringLiteral("Manual Handling")});
        Attachments::add(db, hazard, key, write("pallet.jpg", jpeg({200, 100}, Qt::yellow)));
        m_db->openFor(QStringLiteral("ppReportRA"));
        QVERIFY(m_db->dm->pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), 2));
        const QString file = pdf("ra-hazard");
        QVERIFY(m_db->rm->renderPdf(QStringLiteral("ppReportRA"), file));
        QCOMPARE(int(images(file).size()), 1);
        QVERIFY2(pdftext::page(file).contains("Hazard: Manual Handling - pallet.jpg"), qPrintable(pdftext::page(file)));
    }
};

QTEST_MAIN(TstAttachmentPages)
#include "tst_attachmentpages.moc"
