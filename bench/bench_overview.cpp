// The overview on a large database: 10,000 accidents, each with an injured person, and 10,000
// hazards. Opening the workspace reads every figure and paints the four pictures.
#include "BenchDatabase.h"
#include "data/TDMod.h"
#include "reports/overview/TFrameOverview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// The database holds 2 departments, 500 people (every third in Office), 10,000 accidents with one
// injured person each, 3,000 first aid records, 10 hazards, 1,000 assessments of 10 rated hazards
// each, and 3,000 actions.
QString overviewDatabase()
{
    // Accident I = 20 gives an incident 140 days back, since MOD(140, 1095) is 140. It falls in
    // Works, because 20 mod 3 is 2. It is RIDDOR 'Yes', since it is a multiple of 10, and its
    // report date is 8 days after the incident, since it is a multiple of 20. Multiples of 5 get a
    // major injury and multiples of 13 a hospital stay.
    return keptDatabase(QStringLiteral("overview-10k-v1.fdb"), [](fb::Attachment &att, fb::Transaction &tx) {
        // For hazard ratings with R = 1 and H = 2, likelihood is MOD(3, 3) = 0, giving 'Low'.
        // Severity is MOD(2, 3) = 2, giving 'Severe', and the residual level is MOD(2, 5) = 2,
        // giving 'Moderate'. Actions fall due from 120 days ago to 79 days ahead and point at
        // assessments 1 to 1000.
        const QStringList statements{
            QStringLiteral("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')"),
            QStringLiteral("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Office')"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
                           "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME) VALUES ('P', 'Person ' || :I, "
                           "IIF(MOD(:I, 3) = 0, 'Office', 'Works')); I = I + 1; END END"),
            // Accidents over the last three years, a fifth of them reportable by their answers,
            // some marked and reported.
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
                "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHICH_DEPARTMENT, RIDDOR_REPORTABLE, REPORT_DATE) "
                "VALUES (:I, CURRENT_DATE - MOD(:I * 7, 1095), IIF(MOD(:I, 3) = 0, 'Office', 'Works'), "
                "IIF(MOD(:I, 10) = 0, 'Yes', 'No '), IIF(MOD(:I, 20) = 0, CURRENT_DATE - MOD(:I * 7, 1095) + 8, "
                "NULL)); "
                "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, WAS_THE_INJURY, HOSPITAL_24HR) "
                "VALUES (:I, 'Injured ' || :I, IIF(MOD(:I, 5) = 0, 'A major injury or condition', "
                "'Not serious - Not Reportable.'), IIF(MOD(:I, 13) = 0, 'Yes', 'No ')); "
                "I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
                           "INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, DEPARTMENT_NAME) VALUES "
                           "(:I, CURRENT_DATE - MOD(:I * 11, 1095), 'Works'); I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 10) DO BEGIN "
                           "INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Hazard ' || :I); I = I + 1; END END"),
            // 1,000 assessments of 10 hazards each, rated across the grid.
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE R INTEGER = 1; DECLARE H INTEGER; BEGIN WHILE (R <= 1000) DO BEGIN "
                "INSERT INTO RISK_ASSESSMENT (RA_NBR, RA_NAME, DEPARTMENT_NAME, NEXT_REVIEW_DATE) VALUES "
                "(:R, 'Assessment ' || :R, IIF(MOD(:R, 3) = 0, 'Office', 'Works'), CURRENT_DATE + MOD(:R, 400)); "
                "H = 0; WHILE (H < 10) DO BEGIN "
                "INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, "
                "RESIDUAL_RISK_LEVEL_HTP) VALUES (:R, 'Hazard ' || :H, "
                "DECODE(MOD(:R + :H, 3), 0, 'Low', 1, 'Medium', 'High'), DECODE(MOD(:R * :H, 3), 0, 'Minor', 1, "
                "'Moderate', 'Severe'), DECODE(MOD(:H, 5), 0, 'Trivial', 1, 'Tolerable', 2, 'Moderate', 3, "
                "'Substantial', 'Intolerable')); H = H + 1; END R = R + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
                           "INSERT INTO ACTION_LIST (ACTION_NBR, PRIORITY, COMPLETE_BY_DATE, STATUS, "
                           "ASSOCIATED_RECORD_TYPE, RA_NBR) VALUES (:I, DECODE(MOD(:I, 4), 0, 'High', 1, 'Medium', "
                           "2, 'Low', 'None'), CURRENT_DATE + MOD(:I, 200) - 120, IIF(MOD(:I, 3) = 0, 'Complete', "
                           "'Not Started'), 'RA', MOD(:I, 1000) + 1); I = I + 1; END END"),
        };
        // Statements run in list order within one transaction, so departments are inserted before
        // the rows that name them.
        for (const QString &sql : statements)
            att.executeImmediate(tx, sql);
    });
}

// Opening the overview: every figure read and the four pictures painted, for all departments
// and for one (the department's figures go through the records' own departments).
void BM_Overview10k(benchmark::State &state)
{
    const QString path = overviewDatabase();
    TDMod dm;
    dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
    TFrameOverview panel(dm);
    // A fixed size makes every render paint the same area.
    panel.resize(1189, 600);
    // The last 12 months and the first dimension, whatever a user's settings remember.
    panel.PeriodBox->setCurrentIndex(0);
    panel.DimensionBox->setCurrentIndex(0);
    // Argument 1 appends a 'Works' entry and selects it as the last item. Argument 0 keeps the
    // first entry selected.
    if (state.range(0) == 1) panel.DepartmentBox->addItem(QStringLiteral("Works"), QStringLiteral("Works"));
    panel.DepartmentBox->setCurrentIndex(state.range(0) == 1 ? panel.DepartmentBox->count() - 1 : 0);
    // The image is allocated once, so the loop times only the refresh and the painting.
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Each iteration reads every figure again and paints into the same image.
        panel.refresh();
        panel.render(&image);
    }
    // The counters come from the last refresh and show how much data the figures covered.
    state.counters["accidents"] = panel.figures().accidents;
    // Hazards are counted as the unrated ones plus the sum of every cell of the current risk grid.
    state.counters["hazards"] = panel.figures().risk.currentUnrated + [&] {
        int n = 0;
        for (const auto &row : panel.figures().risk.current)
            for (int c : row)
                n += c;
        return n;
    }();
    dm.detach();
}

} // namespace

// Runs both department settings for at least two seconds each.
BENCHMARK(BM_Overview10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
