// The subject access pack of one person on a database of 10,000 accidents: the search alone (the
// name columns and the memos read on the server), and the whole pack written to a folder (the
// PDF of every record's report, the CSVs). It must stay well within a minute.
#include "BenchDatabase.h"
#include "data/SubjectAccess.h"
#include "data/TDMod.h"
#include "reports/SubjectAccessPack.h"
#include "reports/TRMod.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 500 people "Worker  NameN". Person 7 writes 20 accidents, is injured in 20 more (typed
// "Worker Name7"), treated in 6 first aid records and owns 6 actions; the descriptions name
// the people Name0 to Name499, so the search for Name7 also meets Name70 to Name79.
QString sarDatabase()
{
    return keptDatabase(QStringLiteral("sar-10k-v1.fdb"), [](fb::Attachment &att, fb::Transaction &tx) {
        const QStringList statements{
            QStringLiteral("INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Works')"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
                           "INSERT INTO PERSON (FORENAME, SURNAME, DEPARTMENT_NAME, NOTES) VALUES ('Worker', "
                           "'Name' || :I, 'Works', 'Started on the line in ' || (2000 + MOD(:I, 20))); "
                           "I = I + 1; END END"),
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
                "INSERT INTO ACCIDENT (ACCIDENT_NBR, INCIDENT_DATE, WHICH_DEPARTMENT, AUTHOR_NAME, "
                "DESCRIBE_WHAT_HAPPENED, ADDITIONAL_INFORMATION) VALUES (:I, CURRENT_DATE - MOD(:I * 7, 1095), "
                "'Works', 'Worker  Name' || MOD(:I, 500), 'Name' || MOD(:I * 13, 500) || ' slipped on oil near "
                "the loading bay while carrying boxes to the racking; seen by Name' || MOD(:I * 17, 500) || "
                "'.', 'Floor cleaned and the leak on the forklift reported.'); "
                "INSERT INTO ACCIDENT_INJURED_PERSON (ACCIDENT_NBR, PERSON_NAME, INJURY, PART_OF_BODY) VALUES "
                "(:I, 'Worker Name' || MOD(:I * 3, 500), 'Bruising', 'Left arm'); "
                "I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
                           "INSERT INTO FIRST_AID_TREATMENT (FA_NBR, INCIDENT_DATE, DEPARTMENT_NAME, PERSON_NAME, "
                           "TREATMENT, ANY_OTHER_INFORMATION) VALUES (:I, CURRENT_DATE - MOD(:I * 11, 1095), "
                           "'Works', 'Worker  Name' || MOD(:I, 500), 'Cold compress', 'Back to work after ten "
                           "minutes, Name' || MOD(:I * 19, 500) || ' informed.'); I = I + 1; END END"),
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
                           "INSERT INTO ACTION_LIST (ACTION_NBR, PRIORITY, COMPLETE_BY_DATE, STATUS, OWNER_NAME, "
                           "ACTION_DESCRIPTION, ASSOCIATED_RECORD_TYPE, ACCIDENT_NBR) VALUES (:I, 'Medium', "
                           "CURRENT_DATE + MOD(:I, 200), 'Not Started', 'Worker  Name' || MOD(:I, 500), "
                           "'AR: Accident No. ' || :I || ' fix the leak', 'AR', :I); I = I + 1; END END"),
        };
        for (const QString &sql : statements)
            att.executeImmediate(tx, sql);
    });
}

const QString kPerson = QStringLiteral("Worker  Name7");

void attach(TDMod &dm)
{
    dm.attach(sarDatabase(), fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
}

void BM_SubjectAccessSearch10k(benchmark::State &state)
{
    TDMod dm;
    attach(dm);
    SubjectAccess::Found found;
    for (auto _ : state)
        found = SubjectAccess::find(dm.pFIBDatabase, kPerson);
    state.counters["records"] = found.recordCount();
    state.counters["mentions"] = double(found.mentions.size());
    dm.detach();
}

void BM_SubjectAccessPack10k(benchmark::State &state)
{
    TDMod dm;
    attach(dm);
    TRMod rm(dm);
    reports::SubjectAccessPack::Written written;
    for (auto _ : state) {
        QTemporaryDir dir;
        const SubjectAccess::Found found = SubjectAccess::find(dm.pFIBDatabase, kPerson);
        const auto result = reports::SubjectAccessPack::write(rm, dm, found, dir.filePath(QStringLiteral("pack")));
        if (!result) {
            state.SkipWithError(qPrintable(result.error()));
            break;
        }
        written = *result;
    }
    state.counters["records"] = written.records;
    state.counters["pages"] = written.pages;
    state.counters["files"] = double(written.files.size());
    dm.detach();
}

} // namespace

BENCHMARK(BM_SubjectAccessSearch10k)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_SubjectAccessPack10k)->Unit(benchmark::kMillisecond)->Iterations(3);
