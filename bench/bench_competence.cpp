// The competence matrix of 1,000 people and 60 skills: each person holds a third of the skills
// and is required to hold ten by appointment. Opening reads the matrix and paints the view;
// printing lays out and renders every page to PDF.
#include "BenchDatabase.h"
#include "data/TDMod.h"
#include "reports/CompetenceReport.h"
#include "reports/TRMod.h"
#include "reports/competence/TFrameCompetence.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString competenceDatabase()
{
    return keptDatabase(QStringLiteral("competence-1000x60-v1.fdb"), [](fb::Attachment &att, fb::Transaction &tx) {
        const QStringList statements{
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 8) DO BEGIN "
                           "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Department ' || :I); I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60) DO BEGIN "
                           "INSERT INTO SKILL (SKILL_DESCRIPTION) VALUES ('Skill ' || LPAD(:I, 2, '0')); "
                           "I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
                           "INSERT INTO PERSON (TITLE, FORENAME, SURNAME, GENDER, APPOINTMENT, DEPARTMENT_NAME) "
                           "VALUES ('Mr', 'P', 'Person ' || :I, 'Male', 'Role ' || MOD(:I, 12), "
                           "'Department ' || MOD(:I, 8)); I = I + 1; END END"),
            // Ten skills for each of the twelve appointments, half of them in every department.
            QStringLiteral("EXECUTE BLOCK AS DECLARE A INTEGER = 0; DECLARE S INTEGER; BEGIN WHILE (A < 12) DO "
                           "BEGIN S = 0; WHILE (S < 10) DO BEGIN "
                           "INSERT INTO SKILL_REQUIREMENT (APPOINTMENT, DEPARTMENT_NAME, SKILL_DESCRIPTION) VALUES "
                           "('Role ' || :A, IIF(MOD(:S, 2) = 0, NULL, 'Department ' || MOD(:A, 8)), "
                           "'Skill ' || LPAD(MOD(:A * 5 + :S, 60), 2, '0')); S = S + 1; END A = A + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE S INTEGER; BEGIN WHILE (I < 1000) DO "
                           "BEGIN S = MOD(:I, 3); WHILE (S < 60) DO BEGIN "
                           "INSERT INTO PERSON_SKILL (FULL_NAME, SKILL_DESCRIPTION, QUALIFICATION_DATE, "
                           "REQUALIFICATION_DATE) VALUES ('P  Person ' || :I, 'Skill ' || LPAD(:S, 2, '0'), "
                           "CURRENT_DATE - 400, CURRENT_DATE + MOD(:I * 7 + :S, 500) - 100); S = S + 3; END "
                           "I = I + 1; END END"),
        };
        for (const QString &sql : statements)
            att.executeImmediate(tx, sql);
    });
}

// Opening the workspace: the matrix read, the counts made and the view painted.
void BM_CompetenceOpen(benchmark::State &state)
{
    const QString path = competenceDatabase();
    TDMod dm;
    dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
    TFrameCompetence panel(dm);
    panel.resize(1189, 600);
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel.refresh();
        panel.render(&image);
    }
    state.counters["people"] = double(panel.matrix().people.size());
    state.counters["skills"] = double(panel.matrix().skills.size());
    dm.detach();
}

// Printing the whole matrix to PDF: read, laid out a page per department slice, rendered.
void BM_CompetencePrint(benchmark::State &state)
{
    const QString path = competenceDatabase();
    TDMod dm;
    dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
    TRMod rm(dm);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const auto rendered =
            rm.renderPdf(reports::CompetenceReport::name(), dir.filePath(QStringLiteral("matrix.pdf")));
        if (rendered)
            pages = rendered->pages;
        else
            state.SkipWithError("the matrix was not printed");
    }
    state.counters["pages"] = pages;
    dm.detach();
}

} // namespace

BENCHMARK(BM_CompetenceOpen)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CompetencePrint)->Unit(benchmark::kMillisecond)->MinTime(2);
