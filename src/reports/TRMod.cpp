#include "reports/TRMod.h"
#include "data/DatasetId.h"
#include "data/ReportId.h"
#include "reports/PipelineId.h"
#include "reports/TRModBound.h"

#include "data/AttachmentKinds.h"
#include "data/Attachments.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/OutputFile.h"
#include "data/RecordKind.h"
#include "data/TDMod.h"
#include "reports/AttachmentPages.h"
#include "reports/CompetenceReport.h"
#include "reports/SafetyRepsReport.h"
#include "reports/DatasetPipeline.h"
#include "reports/EditorReports.h"
#include "reports/ListReports.h"
#include "reports/OverviewReport.h"
#include "reports/ReportFrame.h"
#include "reports/forms/FormReports.h"
#include "reports/records/RecordReports.h"

#include <QFileInfo>

#include <vector>

using namespace reports;

namespace {

// Sub-lists of the list reports read the data module's own detail views of the printed row
// (DepLocView, LocRAView): the workspace opens those, not the full location and assessment lists.
// Pipelines with link fields but no master read a dataset the data module already keeps as a
// detail of the record being printed; their link fields restate that relation.
const QList<TRMod::PipelineBinding> kPipelines{
    {pipes::Org, ds::Org},
    {pipes::Dep, ds::Department},
    {.pipeline = pipes::DepLocs, .dataset = ds::DepLocView, .master = pipes::Dep, .linkFields = {"DEPARTMENT_NAME"}},
    {pipes::Loc, ds::Location},
    {.pipeline = pipes::LocRA, .dataset = ds::LocRAView, .master = pipes::Loc, .linkFields = {"LOCATION_NAME"}},
    {pipes::LocActions, ds::LocActions},
    {pipes::Per, ds::Person},
    {.pipeline = pipes::PerSkill, .dataset = ds::PersonSkill, .master = pipes::Per},
    {pipes::PerActions, ds::PerActions},
    {pipes::RAList, ds::RA},
    {.pipeline = pipes::RAHaz, .dataset = ds::RAHaz, .master = pipes::RAList, .linkFields = {"RA_NBR"}},
    // A hazard's lists are read for the whole assessment at once: moving the hazard list for each
    // hazard would re-select five lists per hazard and move the editor's grids while printing.
    {.pipeline = pipes::RAHazPPE,
     .dataset = ds::RAHazPPE,
     .master = pipes::RAHaz,
     .linkFields = {"RA_NBR", "HAZARD_DESCRIPTION"},
     .recordSelect = "SELECT RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION FROM RA_HAZ_PPE WHERE RA_NBR = :RA_NBR"},
    {.pipeline = pipes::RAHazPAR,
     .dataset = ds::RAHazPAR,
     .master = pipes::RAHaz,
     .linkFields = {"RA_NBR", "HAZARD_DESCRIPTION"},
     .recordSelect = "SELECT RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION FROM RA_HAZ_PAR WHERE RA_NBR = :RA_NBR"},
    {.pipeline = pipes::RAPermits, .dataset = ds::RAPermit, .master = pipes::RAList, .linkFields = {"RA_NBR"}},
    {.pipeline = pipes::RAActions, .dataset = ds::RAActions, .linkFields = {"RA_NBR"}},
    {pipes::ActList, ds::Action},
    {pipes::AR, ds::AR},
    {.pipeline = pipes::AccIPer, .dataset = ds::AccPer, .master = pipes::AR, .linkFields = {"ACCIDENT_NBR"}},
    {pipes::AccPerFA, ds::AccPerFA},
    {.pipeline = pipes::ARActions, .dataset = ds::ARActions, .linkFields = {"ACCIDENT_NBR"}},
    {pipes::COD, ds::COD},
    {.pipeline = pipes::CODActions, .dataset = ds::CODActions, .linkFields = {"COD_NBR"}},
    {pipes::FA, ds::FA},
    {.pipeline = pipes::FAActions, .dataset = ds::FAActions, .linkFields = {"FA_NBR"}},
    {pipes::DSEAss, ds::DSEAss},
    {.pipeline = pipes::DSEAssQ, .dataset = ds::DSEAssQ, .linkFields = {"DSE_ASSESSMENT_NBR"}},
    {pipes::Eqpt, ds::Eqpt},
    {.pipeline = pipes::EqptDSEView, .dataset = ds::EqptDSEView, .linkFields = {"EQUIPMENT_ID"}},
    {.pipeline = pipes::EqptTestView, .dataset = ds::EqptTestView, .linkFields = {"EQUIPMENT_ID"}},
    {.pipeline = pipes::EqptActions, .dataset = ds::EqptActions, .linkFields = {"EQUIPMENT_ID"}},
    {pipes::EqptTest, ds::EqptTest},
    {pipes::OutActions, ds::OutActions},
    {pipes::OutRA, ds::OutRA},
    {pipes::OutDSE, ds::OutDSE},
    {pipes::OutEqpt, ds::OutEqpt},
    {pipes::OutSkill, ds::OutPer},
    {pipes::OutRIDDOR, ds::OutRIDDOR},
    {pipes::Action, ds::Action},
    {pipes::Haz, ds::Haz},
    {pipes::EqptList, ds::EqptList},
    {pipes::DSEQuestions, ds::DSEQuestions},
};

// The reports of this module, with the workspace whose datasets each reads and the key column
// that identifies one record of its main dataset.
const QList<TRMod::CatalogueEntry> kCatalogue{
    {.report = rpt::OutActions, .workspace = Workspace::OutActions, .keyField = "ACTION_NBR"},
    {.report = rpt::OutRA, .workspace = Workspace::OutRA, .keyField = "RA_NBR"},
    {.report = rpt::OutDSE, .workspace = Workspace::OutDSE, .keyField = "DSE_ASSESSMENT_NBR"},
    {.report = rpt::OutEqpt, .workspace = Workspace::OutEqpt, .keyField = "EQUIPMENT_ID"},
    {.report = rpt::OutSkill, .workspace = Workspace::OutSkills, .keyField = "FULL_NAME"},
    {.report = rpt::OutRIDDOR, .workspace = Workspace::OutRIDDOR, .keyField = "ACCIDENT_NBR"},
    {.report = rpt::DepList, .workspace = Workspace::Departments, .keyField = "DEPARTMENT_NAME"},
    {.report = rpt::LocList, .workspace = Workspace::Locations, .keyField = "LOCATION_NAME"},
    {.report = rpt::PerList, .workspace = Workspace::Personnel, .keyField = "FULL_NAME"},
    {.report = rpt::EqptList, .workspace = Workspace::Equipment, .keyField = "EQUIPMENT_ID"},
    {.report = rpt::RAList, .workspace = Workspace::RiskAssessments, .keyField = "RA_NBR"},
    {.report = rpt::ActList, .workspace = Workspace::Actions, .keyField = "ACTION_NBR"},
    {.report = rpt::AccList, .workspace = Workspace::AccidentReports, .keyField = "ACCIDENT_NBR"},
    {.report = rpt::CODList, .workspace = Workspace::DiseaseReports, .keyField = "COD_NBR"},
    {.report = rpt::FAList, .workspace = Workspace::FirstAidReports, .keyField = "FA_NBR"},
    {.report = rpt::DSEAssList, .workspace = Workspace::DSEAssessments, .keyField = "DSE_ASSESSMENT_NBR"},
    {.report = rpt::ETList, .workspace = Workspace::EquipmentTests, .keyField = "EQUIPMENT_TEST_NBR"},
    {.report = rpt::Org, .list = false, .workspace = Workspace::Organisation, .keyField = "ORG_NAME"},
};

// Reports whose layouts live with the windows that print them, added at start-up.
struct AddedReport
{
    TRMod::CatalogueEntry entry;
    std::function<ReportDef()> layout;
};
// The record reports, the statutory forms and the editors' own reports are known before anyone
// asks: crvadmin has no window to add them.
struct Registry
{
    QList<TRMod::CatalogueEntry> entries = kCatalogue;
    QList<AddedReport> added;

    void add(const TRMod::CatalogueEntry &entry, std::function<ReportDef()> layout)
    {
        entries.append(entry);
        added.append({entry, std::move(layout)});
    }
    Registry()
    {
        for (const records::RecordReport &r : records::all())
            add(r.entry, r.layout);
        for (const forms::CatalogueReport &r : forms::catalogue())
            add(r.entry, r.layout);
        add({.report = rpt::Act,
             .list = false,
             .workspace = Workspace::Actions,
             .keyField = QStringLiteral("ACTION_NBR")},
            &EditorReports::ppReportAct);
        add({.report = OverviewReport::name(), .workspace = Workspace::None}, &OverviewReport::definition);
        add({.report = CompetenceReport::name(), .workspace = Workspace::None}, &CompetenceReport::definition);
        add({.report = SafetyRepsReport::name(), .workspace = Workspace::None}, &SafetyRepsReport::definition);
        for (const QString &name : EditorReports::lookupListReports())
            add({.report = name, .workspace = Workspace::None},
                [name] { return EditorReports::lookupListReport(name); });
    }
};
Registry &registry()
{
    static Registry r;
    return r;
}
QList<TRMod::CatalogueEntry> &allEntries() { return registry().entries; }
QList<AddedReport> &addedReports() { return registry().added; }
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


TRMod::TRMod(TDMod &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TRMod"));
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

namespace {

// The kind of record whose own report this is, when that kind keeps files. Other reports over the
// same record (the statutory F2508) go out as they are.
const AttachmentKind *attachmentKind(const ReportDef &def)
{
    if (def.mainRange != ReportPipeline::Range::CurrentRow) return nullptr;
    const TRMod::PipelineBinding *b = TRMod::pipeline(def.mainPipeline);
    const RecordKind *record = b ? RecordKinds::byDataset(b->dataset) : nullptr;
    if (!record || !record->facts().takesAttachments || !(record->report == def.name)) return nullptr;
    return AttachmentKinds::forDataset(b->dataset);
}

ReportDef layoutOf(const QString &report)
{
    if (const AddedReport *a = added(report))
        return a->layout();
    return TRMod::hasReport(report) ? ListReports::definition(report) : ReportDef{};
}

} // namespace

ReportDef TRMod::definition(const QString &report)
{
    ReportDef def = layoutOf(report);
    // A record's report ends with the pictures and other files kept with it.
    if (const CatalogueEntry *e = entry(report); e && !e->list && attachmentKind(def)) AttachmentPages::appendTo(def);
    return def;
}

bool TRMod::readsList(const QString &report)
{
    return pipeline(definition(report).mainPipeline) != nullptr;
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
    DatasetPipeline *record = nullptr;
    auto make = [&](const QString &name) {
        const PipelineBinding *b = pipeline(name);
        Dataset *ds = b ? m_dm.dataset(b->dataset) : nullptr;
        if (ds && !b->recordSelect.isEmpty())
            bound->pipelines.push_back(
                std::make_unique<DatasetPipeline>(*ds, b->recordSelect, m_dm.pFIBTransaction, m_dm.pFIBWriteTransaction, record));
        else
            bound->pipelines.push_back(std::make_unique<DatasetPipeline>(ds));
        DatasetPipeline *p = bound->pipelines.back().get();
        byName.insert(name, p);
        return p;
    };

    // Without a master pipeline, a list the data module keeps as a detail of a dataset this run
    // reads follows that pipeline's row (the first aid of each injured person).
    auto boundMaster = [&](const DatasetPipeline *p) -> DatasetPipeline * {
        const Dataset *master = p->dataset() ? p->dataset()->master() : nullptr;
        for (const auto &candidate : bound->pipelines)
            if (master && candidate->dataset() == master) return candidate.get();
        return nullptr;
    };

    if (def.name == OverviewReport::name()) {
        bound->computed.push_back(OverviewReport::pipeline(OverviewFigures::read(m_dm.pFIBDatabase, overviewQuery())));
        bound->data.main = bound->computed.back().get();
    } else if (def.name == CompetenceReport::name()) {
        bound->computed.push_back(
            CompetenceReport::pipeline(CompetenceMatrix::read(m_dm.pFIBDatabase, m_competence, Clock::today())));
        bound->data.main = bound->computed.back().get();
    } else if (def.name == SafetyRepsReport::name()) {
        // Read here, withheld values and all, so no dataset binding can show more than consent allows.
        bound->computed.push_back(SafetyRepsReport::pipeline(SafetyRepAccidents::read(m_dm.pFIBDatabase)));
        bound->data.main = bound->computed.back().get();
    } else {
        bound->data.main = record = make(def.mainPipeline);
    }
    for (const QString &name : ListReports::detailPipelines(def)) {
        if (name == AttachmentPages::picturesPipeline() || name == AttachmentPages::filesPipeline()) continue;
        DatasetPipeline *p = make(name);
        const PipelineBinding *b = pipeline(name);
        if (b && byName.contains(b->master))
            byName.value(b->master)->addDetail(name, p, b->linkFields);
        else if (DatasetPipeline *m = boundMaster(p))
            m->addDetail(name, p);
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
    if (AttachmentPages::appended(def)) bindAttachments(def, *bound);
    return bound;
}

// The files of the record the report prints, listed now (the record's row is current); their
// contents are read page by page as they are painted.
void TRMod::bindAttachments(const ReportDef &def, Bound &bound) const
{
    const AttachmentKind *kind = attachmentKind(def);
    const PipelineBinding *b = pipeline(def.mainPipeline);
    Dataset *record = b ? m_dm.dataset(b->dataset) : nullptr;
    if (!kind || !record || !record->isOpen() || record->rowCount() == 0 || !Attachments::keptIn(m_dm)) return;
    QStringList key;
    for (const QString &column : kind->keyColumns) {
        const QVariant v = record->value(column);
        if (v.isNull()) return;
        key << v.toString();
    }
    const QVector<AttachmentInfo> files =
        Attachments::listWithRecord(m_dm.pFIBDatabase, *kind, AttachmentKinds::joinKey(key));
    bound.computed.push_back(AttachmentPages::otherFiles(files));
    bound.data.named.insert(AttachmentPages::filesPipeline(), bound.computed.back().get());
    if (!m_printPictures) return;
    bound.computed.push_back(AttachmentPages::pictures(m_dm.pFIBDatabase, files));
    bound.data.named.insert(AttachmentPages::picturesPipeline(), bound.computed.back().get());
}

Result<TRMod::RenderedPdf> TRMod::renderPdf(const QString &report, const QString &path)
{
    const ReportDef def = definition(report);
    if (def.name.isEmpty()) return ResultError(QString());
    // Without a subject to set afterwards, the document goes to the file as it is painted: a
    // record's pages of pictures never sit in memory whole.
    const bool streamed = def.subject.isEmpty();
    OutputFile file(path);
    if (streamed && !file.open(QIODevice::WriteOnly)) return ResultError(file.errorString());
    QByteArray pdf;
    RenderedPdf rendered;
    bool read = false;
    bool painted = false;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        const ReportRenderer renderer(def, bound->data);
        if (streamed)
            painted = renderer.pdfTo(&file, &rendered.pages, &rendered.noData);
        else
            painted = !(pdf = renderer.pdf(&rendered.pages, &rendered.noData)).isEmpty();
        // A report that silently lacks the rows it could not read must not be written.
        read = !bound->failed();
    });
    // The part written stays unused (OutputFile throws it away) unless the whole was read.
    if (!read) return ResultError(QString());
    if (!painted) return ResultError(tr("the report could not be painted"));
    if (streamed) {
        if (!file.commit()) return ResultError(file.errorString());
    } else if (const Result<> saved = OutputFile::save(path, pdf); !saved) {
        return ResultError(saved.error());
    }
    return rendered;
}

std::optional<ReportDocument> TRMod::layOut(const QString &report, QPagedPaintDevice *device)
{
    const ReportDef def = definition(report);
    if (def.name.isEmpty()) return std::nullopt;
    std::optional<ReportDocument> doc;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        ReportDocument laid = ReportRenderer(def, bound->data).layout(device);
        if (!bound->failed()) doc = std::move(laid);
    });
    return doc;
}

bool TRMod::run(const ReportDef &def, const std::function<bool(const ReportData &)> &show)
{
    bool shown = false;
    runCommand([&] {
        const std::unique_ptr<Bound> bound = bind(def);
        if (bound->data.main) bound->data.main->hasRows(def.mainRange);
        if (bound->failed()) return;
        shown = show(bound->data) && !bound->failed();
    });
    return shown;
}

OverviewFigures::Query TRMod::overviewQuery() const
{
    return m_overview ? *m_overview : OverviewFigures::defaultQuery(Clock::today());
}

void TRMod::openDatasetsFor(const QString &report)
{
    const CatalogueEntry *e = entry(report);
    if (!e) return;
    m_dm.pFIBDataSetOrg->open();
    if (const WorkspaceDef *w = Workspace::definition(e->workspace); w && w->opensOutstanding)
        m_dm.OpenOutstandingDataSets();
    m_dm.OpenWorkspaceDataSets(e->workspace);
    // Lists kept outside any workspace (the lookup lists) open on their own.
    if (Dataset *main = mainDataset(report); main && !main->isOpen())
        main->open();
    // And the lists a record's editor keeps open beside it (actions, first aid), masters first.
    for (const QString &name : ListReports::detailPipelines(definition(report)))
        if (const PipelineBinding *b = pipeline(name); b && b->recordSelect.isEmpty())
            if (Dataset *ds = m_dm.dataset(b->dataset); ds && !ds->isOpen()) ds->open();
}
