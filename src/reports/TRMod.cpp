#include "reports/TRMod.h"

#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "reports/DatasetPipeline.h"
#include "reports/ListReports.h"
#include "reports/PdfFile.h"
#include "reports/ReportFrame.h"
#include "reports/ReportServices.h"

#include <QFileInfo>

#include <vector>

using namespace reports;

namespace {

// Sub-lists of the list reports read the data module's own detail views of the printed row
// (DepLocView, LocRAView): the workspace opens those, not the full location and assessment lists.
// Pipelines with link fields but no master read a dataset the data module already keeps as a
// detail of the record being printed; their link fields restate that relation.
const QList<TRMod::PipelineBinding> kPipelines{
    {"ppDBPipelineOrg", "pFIBDataSetOrg"},
    {"ppDBPipelineDep", "pFIBDataSetDepartment"},
    {"ppDBPipelineDepLocs", "pFIBDataSetDepLocView", "ppDBPipelineDep", {"DEPARTMENT_NAME"}},
    {"ppDBPipelineLoc", "pFIBDataSetLocation"},
    {"ppDBPipelineLocRA", "pFIBDataSetLocRAView", "ppDBPipelineLoc", {"LOCATION_NAME"}},
    {"ppDBPipelineLocActions", "pFIBDataSetLocActions"},
    {"ppDBPipelinePer", "pFIBDataSetPerson"},
    {"ppDBPipelinePerSkill", "pFIBDataSetPersonSkill", "ppDBPipelinePer"},
    {"ppDBPipelinePerActions", "pFIBDataSetPerActions"},
    {"ppDBPipelineRAList", "pFIBDataSetRA"},
    {"ppDBPipelineRAHaz", "pFIBDataSetRAHaz", "ppDBPipelineRAList", {"RA_NBR"}},
    {"ppDBPipelineRAHazPPE", "pFIBDataSetRAHazPPE", "ppDBPipelineRAHaz", {"RA_NBR", "HAZARD_DESCRIPTION"}},
    {"ppDBPipelineRAHazPAR", "pFIBDataSetRAHazPAR", "ppDBPipelineRAHaz", {"RA_NBR"}},
    {"ppDBPipelineRAPermits", "pFIBDataSetRAPermit", "ppDBPipelineRAList", {"RA_NBR"}},
    {"ppDBPipelineRAActions", "pFIBDataSetRAActions", {}, {"RA_NBR"}},
    {"ppDBPipelineActList", "pFIBDataSetAction"},
    {"ppDBPipelineAR", "pFIBDataSetAR"},
    {"ppDBPipelineAccIPer", "pFIBDataSetAccPer", "ppDBPipelineAR", {"ACCIDENT_NBR"}},
    {"ppDBPipelineAccPerFA", "pFIBDataSetAccPerFA"},
    {"ppDBPipelineARActions", "pFIBDataSetARActions", {}, {"ACCIDENT_NBR"}},
    {"ppDBPipelineCOD", "pFIBDataSetCOD"},
    {"ppDBPipelineCODActions", "pFIBDataSetCODActions", {}, {"COD_NBR"}},
    {"ppDBPipelineFA", "pFIBDataSetFA"},
    {"ppDBPipelineFAActions", "pFIBDataSetFAActions", {}, {"FA_NBR"}},
    {"ppDBPipelineDSEAss", "pFIBDataSetDSEAss"},
    {"ppDBPipelineDSEAssQ", "pFIBDataSetDSEAssQ", {}, {"DSE_ASSESSMENT_NBR"}},
    {"ppDBPipelineEqpt", "pFIBDataSetEqpt"},
    {"ppDBPipelineEqptDSEView", "pFIBDataSetEqptDSEView", {}, {"EQUIPMENT_ID"}},
    {"ppDBPipelineEqptTestView", "pFIBDataSetEqptTestView", {}, {"EQUIPMENT_ID"}},
    {"ppDBPipelineEqptActions", "pFIBDataSetEqptActions", {}, {"EQUIPMENT_ID"}},
    {"ppDBPipelineEqptTest", "pFIBDataSetEqptTest"},
    {"ppDBPipelineOutActions", "pFIBDataSetOutActions"},
    {"ppDBPipelineOutRA", "pFIBDataSetOutRA"},
    {"ppDBPipelineOutDSE", "pFIBDataSetOutDSE"},
    {"ppDBPipelineOutEqpt", "pFIBDataSetOutEqpt"},
    {"ppDBPipelineOutSkill", "pFIBDataSetOutPer"},
    {"ppDBPipelineAction", "pFIBDataSetAction"},
    {"ppDBPipelineHaz", "pFIBDataSetHaz"},
    {"ppDBPipelineEqptList", "pFIBDataSetEqptList"},
    {"ppDBPipelineDSEQuestions", "pFIBDataSetDSEQuestions"},
};

// The reports of this module, with the workspace whose datasets each reads and the key column
// that identifies one record of its main dataset.
const QList<TRMod::CatalogueEntry> kCatalogue{
    {"ppReportOutActions", true, 21, "ACTION_NBR"},
    {"ppReportOutRA", true, 22, "RA_NBR"},
    {"ppReportOutDSE", true, 23, "DSE_ASSESSMENT_NBR"},
    {"ppReportOutEqpt", true, 24, "EQUIPMENT_ID"},
    {"ppReportOutSkill", true, 25, "FULL_NAME"},
    {"ppReportDepList", true, 2, "DEPARTMENT_NAME"},
    {"ppReportLocList", true, 3, "LOCATION_NAME"},
    {"ppReportPerList", true, 4, "FULL_NAME"},
    {"ppReportEqptList", true, 5, "EQUIPMENT_ID"},
    {"ppReportRAList", true, 6, "RA_NBR"},
    {"ppReportActList", true, 7, "ACTION_NBR"},
    {"ppReportAccList", true, 8, "ACCIDENT_NBR"},
    {"ppReportCODList", true, 9, "COD_NBR"},
    {"ppReportFAList", true, 10, "FA_NBR"},
    {"ppReportDSEAssList", true, 11, "DSE_ASSESSMENT_NBR"},
    {"ppReportETList", true, 12, "EQUIPMENT_TEST_NBR"},
    {"ppReportOrg", false, 1, "ORG_NAME"},
};

// Reports whose layouts live with the windows that print them, added at start-up.
struct AddedReport
{
    TRMod::CatalogueEntry entry;
    std::function<ReportDef()> layout;
};
QList<TRMod::CatalogueEntry> &allEntries()
{
    static QList<TRMod::CatalogueEntry> entries = kCatalogue;
    return entries;
}
QList<AddedReport> &addedReports()
{
    static QList<AddedReport> added;
    return added;
}
const AddedReport *added(const QString &report)
{
    for (const AddedReport &a : addedReports())
        if (a.entry.report == report) return &a;
    return nullptr;
}

} // namespace

void TRMod::addReport(const CatalogueEntry &entry, std::function<reports::ReportDef()> layout)
{
    if (added(entry.report) || ListReports::contains(entry.report))
        return;
    addedReports().append({entry, std::move(layout)});
    allEntries().append(entry);
}

// The pipelines of one run. Ending the run first puts every dataset back on its row, also when
// a database error cut the run short.
struct TRMod::Bound
{
    std::vector<std::unique_ptr<DatasetPipeline>> pipelines;
    ReportData data;

    ~Bound()
    {
        for (auto &p : pipelines)
            p->endRun();
    }

    bool failed() const
    {
        for (const auto &p : pipelines)
            if (p->failed()) return true;
        return false;
    }
};

TRMod::TRMod(TDMod &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TRMod"));
    ReportServices &services = ReportServices::instance();
    services.message = [](const QString &title, const QString &text) {
        Messages::show(Messages::Kind::Information, text, Messages::Buttons::Ok, title);
    };
    services.pdfFileName = [](const QString &title, const QString &suggested) {
        Messages::FilePrompt prompt;
        prompt.save = true;
        prompt.title = title;
        prompt.filter = QStringLiteral("PDF Files|*.pdf");
        prompt.directory = QFileInfo(suggested).absolutePath();
        prompt.suggestedName = QFileInfo(suggested).fileName();
        return Messages::askFileName(prompt);
    };
}

TRMod::~TRMod() = default;

const QList<TRMod::PipelineBinding> &TRMod::pipelines()
{
    return kPipelines;
}

const TRMod::PipelineBinding *TRMod::pipeline(const QString &name)
{
    for (const PipelineBinding &b : kPipelines)
        if (b.pipeline == name) return &b;
    return nullptr;
}

const QList<TRMod::CatalogueEntry> &TRMod::catalogue()
{
    return allEntries();
}

const TRMod::CatalogueEntry *TRMod::entry(const QString &report)
{
    for (const CatalogueEntry &e : allEntries())
        if (e.report == report) return &e;
    return nullptr;
}

QStringList TRMod::reportNames()
{
    QStringList out;
    for (const CatalogueEntry &e : allEntries())
        out << e.report;
    return out;
}

bool TRMod::hasReport(const QString &report)
{
    return entry(report) && (ListReports::contains(report) || added(report));
}

ReportDef TRMod::definition(const QString &report)
{
    if (const AddedReport *a = added(report))
        return a->layout();
    return hasReport(report) ? ListReports::definition(report) : ReportDef{};
}

Dataset *TRMod::mainDataset(const QString &report) const
{
    const PipelineBinding *b = pipeline(definition(report).mainPipeline);
    return b ? m_dm.dataset(b->dataset) : nullptr;
}

std::unique_ptr<TRMod::Bound> TRMod::bind(const ReportDef &def) const
{
    auto bound = std::make_unique<Bound>();
    QHash<QString, DatasetPipeline *> byName;
    auto make = [&](const QString &name) {
        const PipelineBinding *b = pipeline(name);
        bound->pipelines.push_back(std::make_unique<DatasetPipeline>(b ? m_dm.dataset(b->dataset) : nullptr));
        DatasetPipeline *p = bound->pipelines.back().get();
        byName.insert(name, p);
        return p;
    };

    bound->data.main = make(def.mainPipeline);
    for (const QString &name : ListReports::detailPipelines(def)) {
        DatasetPipeline *p = make(name);
        const PipelineBinding *b = pipeline(name);
        if (b && byName.contains(b->master))
            byName.value(b->master)->addDetail(name, p, b->linkFields);
        else
            bound->data.named.insert(name, p);
    }
    // The footer's organisation name: always the organisation's current row.
    const QString org = ReportFrame::orgPipeline();
    DatasetPipeline *orgPipe = byName.value(org);
    if (!orgPipe) orgPipe = make(org);
    orgPipe->setRange(ReportPipeline::Range::CurrentRow);
    bound->data.named.insert(org, orgPipe);
    bound->data.printTime = m_printTime;
    return bound;
}

bool TRMod::RunReport(const QString &report, const QString &device, QWidget *parent)
{
    const ReportDef def = definition(report);
    if (def.name.isEmpty()) {
        Messages::error(tr("The report %1 is not available.").arg(report));
        return false;
    }
    ReportDevice target;
    if (device == QLatin1String("Screen"))
        target = ReportDevice::Screen;
    else if (device == QLatin1String("Printer"))
        target = ReportDevice::Printer;
    else {
        Messages::error(tr("Reports print on \"Screen\" or \"Printer\", not \"%1\".").arg(device));
        return false;
    }
    bool shown = false;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        // Reading the main list first ends a run whose data cannot be read before any window opens.
        ReportRunner::hasData(def, bound->data);
        if (bound->failed()) return;
        shown = ReportRunner::run(def, bound->data, target, parent) && !bound->failed();
    });
    return shown;
}

bool TRMod::renderPdf(const QString &report, const QString &path, int *pageCount, bool *noData, QString *error)
{
    const ReportDef def = definition(report);
    if (def.name.isEmpty()) return false;
    QByteArray pdf;
    bool read = false;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        pdf = ReportRenderer(def, bound->data).pdf(pageCount, noData);
        // A report that silently lacks the rows it could not read must not be written.
        read = !bound->failed();
    });
    if (!read) return false;
    if (pdf.isEmpty()) {
        if (error) *error = tr("the report could not be painted");
        return false;
    }
    return PdfFile::write(path, pdf, error);
}

void TRMod::openDatasetsFor(const QString &report)
{
    const CatalogueEntry *e = entry(report);
    if (!e) return;
    m_dm.pFIBDataSetOrg->open();
    if (e->workspace >= 21) m_dm.OpenOutstandingDataSets();
    m_dm.OpenWorkspaceDataSets(e->workspace);
    // Lists kept outside any workspace (the lookup lists) open on their own.
    if (Dataset *main = mainDataset(report); main && !main->isOpen())
        main->open();
}
