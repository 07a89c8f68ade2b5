// The audit trail's cost: 10,000 single-column updates in one transaction, of one action again
// and again or of 10,000 different actions once each, on a database without the trail's
// triggers, with them and logging off, and with logging on.
#include "data/DatabaseCreator.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

enum class Trail { None, Off, On };

constexpr int kWrites = 10000;

QString auditDatabase(Trail trail, int actions)
{
    const QString dir = qEnvironmentVariable("CRV_BENCH_TMP", QDir::tempPath() + QStringLiteral("/crv-bench"));
    QDir().mkpath(dir);
    const QString path =
        QDir(dir).filePath(QStringLiteral("audit-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128).left(8)));
    fb::Attachment att;
    att.create(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    DatabaseCreator::applySchema(att, trail == Trail::None ? 1 : DatabaseCreator::kSchemaVersion);
    {
        fb::Transaction tx(att);
        att.executeImmediate(tx, QStringLiteral("INSERT INTO OPTIONS (LOG) VALUES ('%1')")
                                     .arg(trail == Trail::On ? QStringLiteral("Yes") : QStringLiteral("No")));
        att.executeImmediate(tx, QStringLiteral("INSERT INTO ACTION_CATEGORY (ACTION_CATEGORY) VALUES ('Safety')"));
        // One block, so that the trail's rows for the inserts cost nothing the benchmark measures.
        att.executeImmediate(tx, QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= %1) DO "
                                                "BEGIN INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, "
                                                "ACTION_DESCRIPTION, STATUS, PRIORITY) VALUES (:N, 'Safety', 'x', "
                                                "'Not Started', 'High'); N = N + 1; END END")
                                     .arg(actions));
        tx.commit();
    }
    att.detach();
    return path;
}

// Each statement changes the record the previous one changed, or the next record.
void auditedWrites(benchmark::State &state, bool spread)
{
    const Trail trail = Trail(state.range(0));
    const QString path = auditDatabase(trail, spread ? kWrites : 1);
    fb::Attachment att;
    att.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    int i = 0;
    for (auto _ : state) {
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, QStringLiteral("UPDATE ACTION_LIST SET ACTION_DESCRIPTION = :D WHERE ACTION_NBR = :N"));
            for (int n = 1; n <= kWrites; ++n) {
                st.setParameter(QStringLiteral("D"), QStringLiteral("Description %1").arg(++i));
                st.setParameter(QStringLiteral("N"), spread ? n : 1);
                st.execute();
            }
        }
        tx.commit();
    }
    state.SetLabel(trail == Trail::None ? "no trail" : trail == Trail::Off ? "logging off" : "logging on");
    att.detach();
    QFile::remove(path);
}

void BM_AuditedWrites(benchmark::State &state)
{
    auditedWrites(state, false);
}

void BM_AuditedWritesSpread(benchmark::State &state)
{
    auditedWrites(state, true);
}

} // namespace

BENCHMARK(BM_AuditedWrites)->Arg(int(Trail::None))->Arg(int(Trail::Off))->Arg(int(Trail::On))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AuditedWritesSpread)->Arg(int(Trail::None))->Arg(int(Trail::Off))->Arg(int(Trail::On))->Unit(benchmark::kMillisecond)->Iterations(3);
