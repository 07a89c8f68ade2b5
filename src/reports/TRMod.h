#pragma once

#include "data/Workspaces.h"

#include "crv_reports_core_export.h"

#include "data/CompetenceMatrix.h"
#include "data/OverviewFigures.h"
#include "data/Result.h"
#include "reports/ReportDef.h"
#include "reports/ReportRenderer.h"

#include <QObject>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Dataset;
class TDMod;

// The report module: the catalogue of reports by name, the pipelines that feed them from the data
// module's datasets, and the runs that RunReport (TRModRun.h) puts on the screen or the printer. It
// opens no dataset: the caller positions the datasets (current record, filter) and then runs the
// report over them.
class CRV_REPORTS_CORE_EXPORT TRMod : public QObject
{
    Q_OBJECT
public:
    explicit TRMod(TDMod &dm, QObject *parent = nullptr);
    ~TRMod() override;

    // One row of the pipeline table: which dataset a ppDBPipeline reads, and for a sub-list the
    // pipeline it hangs from and the columns that tie it to that pipeline's row.
    struct PipelineBinding
    {
        QString pipeline;
        QString dataset;
        QString master;
        QStringList linkFields;
        // Where set, the report reads the rows under the printed record with this select, once,
        // and shares them out by the link fields instead of re-selecting the dataset per master row.
        QString recordSelect;
    };
    static const QList<PipelineBinding> &pipelines();
    static const PipelineBinding *pipeline(const QString &name);

    // One row of the catalogue.
    struct CatalogueEntry
    {
        QString report;
        bool list = true;
        Workspace::Code workspace = Workspace::None; // the workspace whose datasets it reads
        QString keyField;   // identifies a record of the main dataset
    };
    static const QList<CatalogueEntry> &catalogue();
    static const CatalogueEntry *entry(const QString &report);
    static QStringList reportNames();
    static bool hasReport(const QString &report);
    static reports::ReportDef definition(const QString &report);
    // Adds a report whose layout lives with the window that prints it (the editors' reports);
    // the program registers these at start-up. A name already in the catalogue is kept as it is.
    static void addReport(const CatalogueEntry &entry, std::function<reports::ReportDef()> layout);

    // Whether the report prints the rows of a dataset (false: computed figures, the overview).
    static bool readsList(const QString &report);
    // The main dataset of a report, as bound in the pipeline table.
    Dataset *mainDataset(const QString &report) const;

    // Binds the report's pipelines over the datasets as they stand and hands them to show, which
    // puts them on the screen or the printer (RunReport, in the window layer). The main list is
    // read first, so a run whose data cannot be read ends before any window opens. Database
    // errors are reported and end the run. False when a read failed or show gave false.
    bool run(const reports::ReportDef &def, const std::function<bool(const reports::ReportData &)> &show);

    struct RenderedPdf
    {
        int pages = 0;
        bool noData = false; // the report had no rows and printed its one page
    };
    // Both passes into a PDF file, without dialogs; for headless printing. The file is replaced
    // only by a complete document (OutputFile). A database error is reported, touches no file and
    // fails without a message of its own; a file that could not be written fails with the reason.
    Result<RenderedPdf> renderPdf(const QString &report, const QString &path);
    // The first pass of the report over the datasets as they stand, on device, for a document that
    // joins several reports. A database error is reported; nothing then.
    std::optional<reports::ReportDocument> layOut(const QString &report, QPagedPaintDevice *device);

    // For callers without a main window: opens the organisation dataset and the datasets of the
    // report's workspace, as switching to that workspace would, and the record lists its sub-lists read.
    void openDatasetsFor(const QString &report);

    // "Printed on:" time for the next runs; the current time when unset.
    void setPrintTime(const QDateTime &time) { m_printTime = time; }
    // Whether the next runs print the pictures kept with a record after its report (the other
    // files are listed either way); on unless turned off.
    void setPrintPictures(bool print) { m_printPictures = print; }
    bool printPictures() const { return m_printPictures; }

    // The period and department ppReportOverview prints: the overview workspace's choice, or the
    // last 12 months of all departments until one is made.
    void setOverviewQuery(const OverviewFigures::Query &q) { m_overview = q; }
    OverviewFigures::Query overviewQuery() const;
    // The people ppReportCompetence prints: the competence workspace's filter, all until one is set.
    void setCompetenceFilter(const CompetenceMatrix::Filter &f) { m_competence = f; }
    const CompetenceMatrix::Filter &competenceFilter() const { return m_competence; }

private:
    struct Bound;
    std::unique_ptr<Bound> bind(const reports::ReportDef &def) const;
    void bindAttachments(const reports::ReportDef &def, Bound &bound) const;

    TDMod &m_dm;
    QDateTime m_printTime;
    bool m_printPictures = true;
    std::optional<OverviewFigures::Query> m_overview;
    CompetenceMatrix::Filter m_competence;
};
