// Risk assessment exchange at scale: 1,000 assessments with 10 hazards each (5 people at risk,
// 5 protective equipment per hazard, 2 permits per assessment) exported to a file and
// imported into a fresh database; the floor issues the import's procedure calls in one loop
// with no file and no checks.
#include "BenchDatabase.h"
#include "exchange/ExchangeColumns.h"
#include "exchange/ExchangeReader.h"
#include "wizards/ExchangeExport.h"
#include "wizards/ExchangeHost.h"
#include "wizards/ExchangeImport.h"
#include "wizards/TdmDM.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

// Number of assessments seeded, exported and expected back from each import. fillSource's loop
// bound and allNumbers both read it, so 1,000 assessments of 10 hazards give 10,000 hazard rows
// and 50,000 rows each of protective equipment and people-at-risk links.
constexpr int kAssessments = 1000;

// The department, location and author rows shared by the source and the target template, so the
// target holds the same names the exported assessments carry.
const char *const kLookups =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
    "INSERT INTO DEPARTMENT (DEPARTMENT_NAME) VALUES ('Bench department'); "
    "INSERT INTO LOCATION (LOCATION_NAME, DEPARTMENT_NAME) VALUES ('Bench location', 'Bench department'); "
    "INSERT INTO PERSON (FORENAME, MIDDLE_NAME, SURNAME, TITLE, GENDER) VALUES ('Bench', 'A', 'Author', 'Dr', 'Female'); "
    "END";

// Seeds the source inside the caller's transaction: the lookups, then ten each of hazards,
// protective equipment, people at risk and permits, then kAssessments assessments numbered 1
// upward from the loop counter, which matches allNumbers.
void fillSource(fb::Attachment &att, fb::Transaction &tx)
{
    // The lookups go first so the assessments' department, location and author values exist when
    // the assessment rows are inserted.
    att.executeImmediate(tx, QLatin1String(kLookups));
    att.executeImmediate(
        tx,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE H INTEGER; DECLARE J INTEGER; BEGIN "
            "WHILE (I <= 10) DO BEGIN "
            "  INSERT INTO HAZARD (HAZARD_DESCRIPTION) VALUES ('Bench hazard ' || :I); "
            "  INSERT INTO PPE (PPE_DESCRIPTION) VALUES ('Bench PPE ' || :I); "
            "  INSERT INTO PEOPLE_AT_RISK (PAR_DESCRIPTION) VALUES ('Bench people ' || :I); "
            "  INSERT INTO PERMIT (PERMIT_DESCRIPTION) VALUES ('Bench permit ' || :I); I = I + 1; END "
            "I = 1; WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO RISK_ASSESSMENT (RA_NBR, RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, DEPARTMENT_NAME, "
            "    LOCATION_NAME, ACTIVITY_FREQUENCY, REFERENCE, PROCESS, NOTES, STATUS, STATUS_DATE, AUTHOR, "
            "    LAST_REVIEW_DATE, NEXT_REVIEW_DATE, OUTSTANDING_ACTION) VALUES (:I, 'Task', 'Bench assessment ' || :I, "
            "    'Every task of the bench.', 'Bench department', 'Bench location', 'Daily', 'B/' || :I, "
            "    'Work to the method statement.', 'Reviewed yearly.', 'Draft', CURRENT_DATE, 'Bench A Author', "
            "    CURRENT_DATE, CURRENT_DATE + 365, 'No'); "
            "  H = 1; WHILE (H <= 10) DO BEGIN "
            "    INSERT INTO RA_HAZARD (RA_NBR, HAZARD_DESCRIPTION, LIKELIHOOD_HTP, SEVERITY_HTP, RISK_LEVEL_HTP, HTP, "
            "      CONTROL_MEASURE_HTP, RESIDUAL_RISK_LEVEL_HTP, LIKELIHOOD_AD, SEVERITY_AD, RISK_LEVEL_AD, AD, "
            "      CONTROL_MEASURE_AD, RESIDUAL_RISK_LEVEL_AD, LIKELIHOOD_EE, SEVERITY_EE, RISK_LEVEL_EE, EE, "
            "      CONTROL_MEASURE_EE, RESIDUAL_RISK_LEVEL_EE, LIKELIHOOD_REP, SEVERITY_REP, RISK_LEVEL_REP, REP, "
            "      CONTROL_MEASURE_REP, RESIDUAL_RISK_LEVEL_REP) VALUES (:I, 'Bench hazard ' || :H, "
            "      'Medium', 'Severe', 'Substantial', 'Injury.', 'Barriers and supervision.', 'Tolerable', "
            "      'Low', 'Moderate', 'Tolerable', 'Damage.', 'Fenders.', 'Trivial', "
            "      'Low', 'Minor', 'Trivial', 'Spills.', 'Drip trays.', 'Trivial', "
            "      'Low', 'Moderate', 'Tolerable', 'Complaints.', 'Meetings.', 'Trivial'); "
            "    J = 1; WHILE (J <= 5) DO BEGIN "
            "      INSERT INTO RA_HAZ_PPE (RA_NBR, HAZARD_DESCRIPTION, PPE_DESCRIPTION) VALUES "
            "        (:I, 'Bench hazard ' || :H, 'Bench PPE ' || :J); "
            "      INSERT INTO RA_HAZ_PAR (RA_NBR, HAZARD_DESCRIPTION, PAR_DESCRIPTION) VALUES "
            "        (:I, 'Bench hazard ' || :H, 'Bench people ' || :J); J = J + 1; END "
            "    H = H + 1; END "
            "  INSERT INTO RA_PERMIT (RA_NBR, PERMIT_DESCRIPTION) VALUES (:I, 'Bench permit 1'); "
            "  INSERT INTO RA_PERMIT (RA_NBR, PERMIT_DESCRIPTION) VALUES (:I, 'Bench permit 2'); "
            "  I = I + 1; END END")
            .arg(kAssessments));
}

// A host that answers every callback without asking: summaries and progress are dropped, each
// rename clash gets false and each missing item resolves to an empty string, so an export or
// import never waits for input.
class QuietHost : public ExchangeHost
{
public:
    void summary(const QString &) override {}
    void progress(int, int) override {}
    bool renameClash(const QString &, QString *) override { return false; }
    QString resolveMissing(const Missing &) override { return QString(); }
};

// The data module on its own attachment, as the program lends its connection.
struct Session
{
    // Owns the connection. dm is attached to its raw handle and only borrows it.
    fb::Attachment owner;
    std::unique_ptr<TdmDM> dm;
    explicit Session(const QString &path)
    {
        owner.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
        dm = std::make_unique<TdmDM>();
        dm->Attach(owner.raw());
    }
    // The data module is destroyed before the owner detaches, so it never outlives the connection
    // it borrows.
    ~Session()
    {
        dm.reset();
        owner.detach();
    }
};

// Path of the source database, built by fillSource under this file name.
QString source() { return keptDatabase(QStringLiteral("exchange-source-1000.fdb"), fillSource); }

// The target template holds only the lookups and no assessments.
QString targetTemplate()
{
    return keptDatabase(QStringLiteral("exchange-target.fdb"), [](fb::Attachment &att, fb::Transaction &tx) {
        att.executeImmediate(tx, QLatin1String(kLookups));
    });
}

// Returns 1 to kAssessments, the assessment numbers fillSource assigns, so the export selects
// every assessment.
QVector<int> allNumbers()
{
    QVector<int> n;
    for (int i = 1; i <= kAssessments; ++i)
        n.append(i);
    return n;
}

// The exchange file sits beside the source and is written only when absent, so later runs reuse
// it. A failed write ends the process through qFatal, because both import benchmarks need the
// file.
QString exchangeFile()
{
    const QString path = QFileInfo(source()).absolutePath() + QStringLiteral("/exchange-1000.xml");
    if (!QFile::exists(path)) {
        Session s(source());
        QuietHost host;
        QVector<int> numbers = allNumbers();
        if (const Result<> written = ExchangeExport(*s.dm, host).XMLCreate(numbers, path); !written)
            qFatal("the exchange file could not be written: %s", qPrintable(written.error()));
    }
    return path;
}

// A fresh copy of the target with the department, location and author the file names, with
// forced writes on (as crvadmin creates databases) or off.
QString freshTarget(bool forcedWrites)
{
    // Every call replaces the same run file with a new copy of the template, so each import
    // iteration starts from the lookups alone.
    const QString path = QFileInfo(targetTemplate()).absolutePath() + QStringLiteral("/exchange-target-run.fdb");
    QFile::remove(path);
    QFile::copy(targetTemplate(), path);
    // Gives the owner read and write permission on the copy so it can be opened for writing.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // gfix -write sync turns forced writes on and async turns them off, matching the benchmark
    // argument.
    QProcess::execute(QStringLiteral("gfix"), {QStringLiteral("-write"),
                                               forcedWrites ? QStringLiteral("sync") : QStringLiteral("async"), path,
                                               QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    return path;
}

// Times one export of every assessment. Each iteration overwrites the same run file.
void BM_ExchangeExport1000(benchmark::State &state)
{
    Session s(source());
    QuietHost host;
    const QString out = QFileInfo(source()).absolutePath() + QStringLiteral("/exchange-export-run.xml");
    for (auto _ : state) {
        if (const Result<> written = ExchangeExport(*s.dm, host).XMLCreate(allNumbers(), out); !written)
            state.SkipWithError(qPrintable(written.error()));
    }
    // Reports the size of the last file written.
    state.counters["bytes"] = double(QFileInfo(out).size());
}

// Argument: forced writes on (1) or off (0).
void BM_ExchangeImport1000(benchmark::State &state)
{
    // Built or found before the loop, so exporting is never part of the import figure.
    const QString file = exchangeFile();
    for (auto _ : state) {
        // Copying the target and connecting are left out of the figure. Timing resumes once the
        // session is open, pauses again before its destructor detaches, and is resumed at the end
        // of the iteration, as the benchmark loop requires.
        state.PauseTiming();
        const QString target = freshTarget(state.range(0) != 0);
        {
            Session s(target);
            state.ResumeTiming();
            // The reader is given the target's column limits.
            ExchangeReader reader(file, ExchangeColumns::limits(s.dm->pFIBDatabase));
            QuietHost host;
            const ExchangeImport::Counts c = ExchangeImport(*s.dm, host).XMLLoad(reader);
            // Any shortfall against kAssessments, or an incomplete count, marks the run as an
            // error rather than a timing.
            if (c.imported != kAssessments || !c.complete())
                state.SkipWithError("not every assessment was imported");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// The same saves as the import, one transaction per assessment, from records already in memory:
// no file, no name, value or length checks. Argument as above.
void BM_ExchangeImportFloor1000(benchmark::State &state)
{
    // The whole file is parsed once, outside the loop, so the floor times only the saves.
    const auto exchange = ExchangeReader::readAll(exchangeFile());
    if (!exchange) qFatal("the exchange file could not be read: %s", qPrintable(exchange.error()));
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = freshTarget(state.range(0) != 0);
        {
            Session s(target);
            state.ResumeTiming();
            TdmDM &dm = *s.dm;
            // beginSave and endSave bracket each assessment, giving one transaction per
            // assessment.
            for (const ExchangeFormat::Assessment &a : *exchange) {
                dm.beginSave();
                TRiskAssessment ra = a.ra;
                // The number comes from the target's generator instead of the number stored in the
                // file.
                ra.RA_NBR = dm.GenRANBR();
                // A save that fails would make the figure meaningless.
                bool saved = dm.RASave(ra);
                // Because the saves chain through saved &&, every save after the first failure is
                // skipped.
                for (const ExchangeFormat::Hazard &h : a.hazards) {
                    saved = saved && dm.RAHazardSave(ra.RA_NBR, h.description, h.ratings);
                    for (const QString &par : h.pars)
                        saved = saved && dm.RAHazPARSave(ra.RA_NBR, h.description, par);
                    for (const QString &ppe : h.ppes)
                        saved = saved && dm.RAHazPPESave(ra.RA_NBR, h.description, ppe);
                }
                for (const QString &permit : a.permits)
                    saved = saved && dm.RAPermitSave(ra.RA_NBR, permit);
                const Result<> ended = dm.endSave();
                // On failure the benchmark stops. The message carries endSave's error only when
                // endSave itself failed.
                if (!ended || !saved) {
                    state.SkipWithError(
                        qPrintable(QStringLiteral("an assessment was not saved: ") + (ended ? QString() : ended.error())));
                    return;
                }
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

} // namespace

// Each benchmark runs a single iteration. For the two import benchmarks, argument 1 runs with
// forced writes on and argument 0 with them off.
BENCHMARK(BM_ExchangeExport1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExchangeImportFloor1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExchangeImport1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
