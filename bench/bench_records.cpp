// Record reports over real datasets: a large risk assessment printed to PDF.
#include "data/DatabaseCreator.h"
#include "data/TDMod.h"
#include "reports/TRMod.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The number of hazards in the one assessment.
constexpr int hazardCount = 200;
// Used both as the number of protective equipment and people-at-risk entries and as how many of
// each every hazard links.
constexpr int perHazard = 10;
// The assessment's number, used in every inserted row and in the locate before printing.
constexpr int raNumber = 100;

// One assessment with 200 hazards, each with every aspect described and rated, 10 people at
// risk and 10 protective equipment entries.
void seedLargeAssessment(const QString &path)
{
    // A separate attachment seeds the data, then commits and detaches before the data module
    // connects.
    fb::Attachment att;
    att.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    fb::Transaction tx(att);
    // %1 is the hazard count, %2 the count per hazard and %3 the assessment number. LPAD pads the
    // hazard number to three digits, for example 'Bench hazard 007', so the names compare in
    // number order as strings.
    att.executeImmediate(
        tx,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
            "WHILE (I <= %2) DO BEGIN "
            "  INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Bench protective equipment ' || :I); "
            "  INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Bench people at risk ' || :I); I = I + 1; END "
            "INSERT INTO RISK_ASSESSMENT (RA_NBR, RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, "
            "LOCATION_NAME, "
            "  STATUS, STATUS_DATE, AUTHOR, LAST_REVIEW_DATE, PROCESS) VALUES (%3, 'Task', 'Shipyard refit', "
            "  'Every task of a ship refit in the dock.', 'Workshop', 'Fabrication Bay', 'Draft', CURRENT_DATE, "
            "  'Sarah Jane Collins', CURRENT_DATE, 'Work to the method statement of each task.'); "
            "I = 1; WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Bench hazard ' || LPAD(:I, 3, '0')); "
            "  INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, "
            "    CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD, "
            "    CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD, LIKELIHOOD_EE, SEVERITY_EE, RISK_LEVEL_EE, EE, "
            "    CONTROL_MEASURE_EE, RESIDUAL_RISK_LEVEL_EE, LIKELIHOOD_REP, SEVERITY_REP, RISK_LEVEL_REP, REP, "
            "    CONTROL_MEASURE_REP, RESIDUAL_RISK_LEVEL_REP) VALUES (%3, 'Bench hazard ' || LPAD(:I, 3, '0'), "
            "    'Medium', 'Severe', 'Substantial', 'Injury to the people doing the task or passing by.', "
            "    'Barriers, trained staff, supervision and the permit system.', 'Tolerable', "
            "    'Low', 'Moderate', 'Tolerable', 'Damage to the vessel or the dock.', 'Fenders and a banksman.', "
            "'Trivial', "
            "    'Low', 'Minor', 'Trivial', 'Spills into the dock.', 'Drip trays and spill kits.', 'Trivial', "
            "    'Low', 'Moderate', 'Tolerable', 'Complaints from the owner.', 'Regular progress meetings.', "
            "'Trivial'); "
            "  J = 1; WHILE (J <= %2) DO BEGIN "
            "    INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES "
            "      (%3, 'Bench hazard ' || LPAD(:I, 3, '0'), 'Bench protective equipment ' || :J); "
            "    INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES "
            "      (%3, 'Bench hazard ' || LPAD(:I, 3, '0'), 'Bench people at risk ' || :J); J = J + 1; END "
            "  I = I + 1; END END")
            .arg(hazardCount)
            .arg(perHazard)
            .arg(raNumber));
    // Committing before detaching makes the rows visible to the data module's later attachment.
    tx.commit();
    att.detach();
}

// ppReportRA of the large assessment, from the datasets its editor works on, into a PDF file.
void BM_RAReport200(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("ra200.fdb"));
    // The database is created inside the temporary directory and disappears with it when the
    // benchmark returns.
    DatabaseCreator::createFile(db, true);
    seedLargeAssessment(db);

    TDMod dm;
    dm.attach(db, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
    TRMod rm(dm);
    // The report's datasets must be open before the assessment can be located in them.
    rm.openDatasetsFor(QStringLiteral("ppReportRA"));
    // Positions the assessment dataset on the seeded assessment. If it cannot be found, the
    // benchmark stops with an error.
    if (!dm.pFIBDataSetRA->locate(QStringLiteral("RA_NBR"), raNumber)) {
        state.SkipWithError("assessment not found");
        return;
    }
    // Every re-selection of a hazard's lists while printing.
    int reselects = 0;
    // Every rowsReset of the five hazard list datasets is counted across all runs, then divided by
    // the number of runs.
    for (Dataset *ds : {dm.pFIBDataSetRAHazPPE, dm.pFIBDataSetRAHazPAR, dm.pFIBDataSetNotRAHazPPE,
                        dm.pFIBDataSetNotRAHazPAR, dm.pFIBDataSetRAHazActions})
        QObject::connect(ds, &Dataset::rowsReset, [&reselects] { ++reselects; });

    const QString pdf = dir.filePath(QStringLiteral("ra200.pdf"));
    int pages = 0;
    int runs = 0;
    for (auto _ : state) {
        // Each run overwrites the same PDF. The page count is taken from the last successful run.
        const auto rendered = rm.renderPdf(QStringLiteral("ppReportRA"), pdf);
        if (rendered)
            pages = rendered->pages;
        else
            state.SkipWithError("PDF not written");
        ++runs;
    }
    state.counters["hazards"] = hazardCount;
    state.counters["pages"] = pages;
    // Guards against dividing by zero when no run took place.
    state.counters["reselects_per_run"] = runs ? double(reselects) / runs : 0;
    state.counters["pdf_kb"] = double(QFileInfo(pdf).size()) / 1024;
}
// Timed by wall clock.
BENCHMARK(BM_RAReport200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
