// Record editors over large records: the risk assessment editor on an assessment with 200
// hazards, each with 10 people at risk and 10 pieces of protective equipment.
#include "BenchDatabase.h"
#include "data/TDMod.h"
#include "fb/Attachment.h"
#include "fb/Transaction.h"
#include "ui/editors/ra/RAHazardsPage.h"
#include "ui/editors/ra/TFrmRA.h"
#include "ui/widgets/DatasetGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kHazards = 200;

// The name changes with what is put in, as the database is kept between runs.
QString raDatabase()
{
    return keptDatabase(QStringLiteral("ra-hazards-%1-v1.fdb").arg(kHazards), [](fb::Attachment &att, fb::Transaction &tx) {
        const QStringList statements{
            QStringLiteral("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')"),
            QStringLiteral("INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('Ann', 'Lee', 'Works')"),
            QStringLiteral("INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, STATUS, "
                           "AUTHOR, LAST_REVIEW_DATE) SELECT 'Task', 'Plant maintenance', 'All plant in the works', "
                           "'Works', 'Draft', FULL_NAME, CURRENT_DATE FROM PERSON"),
            // Lists a little longer than what each hazard takes, so the lists of entries not chosen are not empty.
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 15) DO BEGIN "
                           "INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('People group ' || LPAD(:I, 2, '0')); "
                           "INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Equipment ' || LPAD(:I, 2, '0')); "
                           "I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE H VARCHAR(60); DECLARE R INTEGER; BEGIN "
                           "SELECT RA_NBR FROM RISK_ASSESSMENT INTO :R; "
                           "WHILE (I < %1) DO BEGIN H = 'Hazard ' || LPAD(:I, 3, '0'); "
                           "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES (:H); "
                           "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, "
                           "HTP, CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD, "
                           "CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD) VALUES (:R, :H, 'Medium', 'Severe', 'Substantial', "
                           "'Crushing between moving parts of the plant during maintenance.', 'Isolate and lock off before "
                           "work starts; permit to work; guards refitted and tested before restart.', 'Tolerable', 'Low', "
                           "'Moderate', 'Tolerable', 'Damage to the drive.', 'Drive guarded.', 'Trivial'); "
                           "INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) SELECT FIRST 10 :R, :H, "
                           "PAR_DESCRIPTION FROM PEOPLE_AT_RISK ORDER BY PAR_DESCRIPTION; "
                           "INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) SELECT FIRST 10 :R, :H, "
                           "PPE_DESCRIPTION FROM PPE ORDER BY PPE_DESCRIPTION; "
                           "I = I + 1; END END")
                .arg(kHazards)};
        for (const QString &sql : statements)
            att.executeImmediate(tx, sql);
    });
}

// Opening the editor on the hazards page (its first hazard current), then stepping through
// every hazard in the list as a user going down it would, each shown before the next.
// Counters: the opening alone and one move, in milliseconds.
void BM_RAEditorOpen200(benchmark::State &state)
{
    TDMod dm;
    dm.attach(raDatabase(), fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
    dm.OpenWorkspaceDataSets(Workspace::RiskAssessments);
    Dataset *haz = dm.pFIBDataSetRAHaz;
    if (haz->rowCount() != kHazards) {
        state.SkipWithError("the assessment does not have its hazards");
        return;
    }
    double openMs = 0, moveMs = 0;
    qint64 moves = 0;
    for (auto _ : state) {
        haz->first();
        QElapsedTimer t;
        t.start();
        TFrmRA editor(dm);
        editor.tabs()->setCurrentIndex(TFrmRA::HazardsTab);
        editor.show();
        QCoreApplication::processEvents();
        openMs += double(t.nsecsElapsed()) / 1e6;

        DatasetGrid *grid = editor.hazards()->grid();
        t.restart();
        for (int row = 1; row < kHazards; ++row) {
            grid->setCurrentIndex(grid->model()->index(row, 0));
            QCoreApplication::processEvents();
        }
        moveMs += double(t.nsecsElapsed()) / 1e6;
        moves += kHazards - 1;
        benchmark::DoNotOptimize(dm.pFIBDataSetRAHazPPE->rowCount());
        editor.close();
    }
    state.counters["open_ms"] = benchmark::Counter(openMs, benchmark::Counter::kAvgIterations);
    state.counters["move_ms"] = moves ? moveMs / double(moves) : 0.0;
    if (!dm.closeAllDataSets()) state.SkipWithError("a pending row could not be written");
    dm.detach();
}

} // namespace

BENCHMARK(BM_RAEditorOpen200)->Unit(benchmark::kMillisecond)->MinTime(2);
