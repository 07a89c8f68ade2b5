// The audit trail's cost: 10,000 single-column updates of one action, on a database without
// the trail's triggers, with them and logging off, and with logging on.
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

QString auditDatabase(Trail trail)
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
        att.executeImmediate(tx, QStringLiteral("INSERT INTO ACTION_LIST (ACTION_NBR, ACTION_CATEGORY, "
                                                "ACTION_DESCRIPTION, STATUS, PRIORITY) VALUES (1, 'Safety', 'x', "
                                                "'Not Started', 'High')"));
        tx.commit();
    }
    att.detach();
    return path;
}

void BM_AuditedWrites(benchmark::State &state)
{
    const Trail trail = Trail(state.range(0));
    const QString path = auditDatabase(trail);
    fb::Attachment att;
    att.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QString()});
    int i = 0;
    for (auto _ : state) {
        fb::Transaction tx(att);
        {
            fb::Statement st(tx, QStringLiteral("UPDATE ACTION_LIST SET ACTION_DESCRIPTION = :D WHERE ACTION_NBR = 1"));
            for (int n = 0; n < 10000; ++n) {
                st.setParameter(QStringLiteral("D"), QStringLiteral("Description %1").arg(++i));
                st.execute();
            }
        }
        tx.commit();
    }
    state.SetLabel(trail == Trail::None ? "no trail" : trail == Trail::Off ? "logging off" : "logging on");
    att.detach();
    QFile::remove(path);
}

} // namespace

BENCHMARK(BM_AuditedWrites)->Arg(int(Trail::None))->Arg(int(Trail::Off))->Arg(int(Trail::On))->Unit(benchmark::kMillisecond)->Iterations(3);
