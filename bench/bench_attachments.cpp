// Files kept with one record: 200 pictures of about 5 MB on one item of equipment. Adding one
// streams it through a fixed buffer, and the editor's Attachments tab lists them from their
// thumbnails, never their contents: the peak memory of either stays flat, whatever the files.
// Printing the record reads each picture only while its page is painted.
#include "BenchDatabase.h"
#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"
#include "ui/editors/AttachmentsPanel.h"
#include "ui/editors/eqpt/TFrmEqpt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kPictures = 200;

// A photo-like JPEG of about 5 MB: noise does not compress.
QString writePicture(const QString &path)
{
    QImage image(1900, 1400, QImage::Format_RGB32);
    QRandomGenerator g(7);
    for (int y = 0; y < image.height(); ++y)
        g.fillRange(reinterpret_cast<quint32 *>(image.scanLine(y)), image.width());
    image.save(path, "JPEG", 100);
    return path;
}

// The peak resident memory since the last reset, in MB (Linux: VmHWM, reset through clear_refs).
double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

QString picturesDatabase()
{
    return keptDatabase(QStringLiteral("attachments-%1-v1.fdb").arg(kPictures), [](fb::Attachment &att,
                                                                                   fb::Transaction &tx) {
        att.executeImmediate(tx,
                             QStringLiteral("INSERT INTO EQUIPMENT (EQUIPMENT_ID, STATUS) VALUES ('CAM-1', 'In Use')"));
        tx.commitRetaining();
        QTemporaryDir dir;
        const QString picture = writePicture(dir.filePath(QStringLiteral("photo.jpg")));
        const AttachmentKind &kind = *AttachmentKinds::find(QStringLiteral("equipment"));
        for (int i = 0; i < kPictures; ++i)
            Attachments::add(att, kind, QStringLiteral("CAM-1"), picture);
    });
}

// One more picture added to the record, and removed again. Counters: peak memory during the add.
void BM_AttachmentAdd5MB(benchmark::State &state)
{
    const QString db = picturesDatabase();
    QTemporaryDir dir;
    const QString picture = writePicture(dir.filePath(QStringLiteral("photo.jpg")));
    fb::Attachment att;
    att.attach(db, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    const AttachmentKind &kind = *AttachmentKinds::find(QStringLiteral("equipment"));
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 id = Attachments::add(att, kind, QStringLiteral("CAM-1"), picture);
        peak = std::max(peak, peakMb());
        state.PauseTiming();
        Attachments::remove(att, id);
        state.ResumeTiming();
    }
    state.counters["file_mb"] = double(QFileInfo(picture).size()) / (1024 * 1024);
    state.counters["peak_mb"] = peak;
    att.detach();
}

// The equipment editor opened on its Attachments tab with the 200 pictures listed.
// Counters: the peak memory while opening, and the rows listed.
void BM_AttachmentsTabOpen200(benchmark::State &state)
{
    TDMod dm;
    dm.attach(picturesDatabase(),
              fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
    dm.OpenWorkspaceDataSets(Workspace::Equipment);
    if (!dm.pFIBDataSetEqpt->locate(QStringLiteral("EQUIPMENT_ID"), QStringLiteral("CAM-1"))) {
        state.SkipWithError("no equipment CAM-1");
        return;
    }
    double peak = 0, before = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        before = peakMb();
        state.ResumeTiming();
        TFrmEqpt editor(dm);
        auto *panel = editor.findChild<AttachmentsPanel *>();
        for (int i = 0; i < editor.tabs()->count(); ++i)
            if (editor.tabs()->tabText(i) == QLatin1String("Attachments")) editor.tabs()->setCurrentIndex(i);
        editor.show();
        QCoreApplication::processEvents();
        rows = panel ? panel->list()->topLevelItemCount() : 0;
        peak = std::max(peak, peakMb());
        editor.close();
    }
    if (rows != kPictures) state.SkipWithError("the tab does not list every picture");
    state.counters["rows"] = rows;
    state.counters["peak_mb"] = peak;
    state.counters["before_mb"] = before;
    dm.detach();
}

// The equipment's report printed to PDF with its 200 pictures, two to a page. Each picture is
// read from the database and decoded only while its page is painted. Counters: the peak memory
// while printing, the pages and the size of the PDF.
void BM_AttachmentsReport200(benchmark::State &state)
{
    TDMod dm;
    dm.attach(picturesDatabase(),
              fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
    TRMod rm(dm);
    const QString report = QStringLiteral("ppReportEqpt");
    rm.openDatasetsFor(report);
    if (!dm.pFIBDataSetEqpt->locate(QStringLiteral("EQUIPMENT_ID"), QStringLiteral("CAM-1"))) {
        state.SkipWithError("no equipment CAM-1");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("report.pdf"));
    double peak = 0, before = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        before = peakMb();
        state.ResumeTiming();
        const auto rendered = rm.renderPdf(report, out);
        peak = std::max(peak, peakMb());
        pages = rendered ? rendered->pages : 0;
    }
    if (pages < kPictures / 2) state.SkipWithError("the pictures were not printed");
    state.counters["pages"] = pages;
    state.counters["pdf_mb"] = double(QFileInfo(out).size()) / (1024 * 1024);
    state.counters["peak_mb"] = peak;
    state.counters["before_mb"] = before;
    dm.detach();
}

} // namespace

BENCHMARK(BM_AttachmentAdd5MB)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_AttachmentsTabOpen200)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_AttachmentsReport200)->Unit(benchmark::kMillisecond)->Iterations(1);
