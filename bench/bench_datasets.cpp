// Reading lists: the dataset engine against the client's raw cursor (with values decoded, and
// with nothing done per row) and Qt's own Firebird driver. Writing: a post through the
// dataset against its update statement run directly.
#include "BenchDatabase.h"
#include "data/DatabaseCreator.h"
#include "data/Dataset.h"
#include "data/DatasetDefs.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

const QString kActionColumns = QStringLiteral(
    "ACTION_NBR, ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE, OWNER_NAME, "
    "STATUS, STATUS_DATE, NOTES, ASSOCIATED_RECORD_TYPE, ACCIDENT_NBR, COD_NBR, DSE_ASSESSMENT_NBR, EQUIPMENT_ID, "
    "EQUIPMENT_TEST_NBR, FA_NBR, RA_HAZ_RA_NBR, RA_HAZ_HAZ_DESCRIPTION, LOCATION_NAME, PERSON_FULL_NAME, RA_NBR, "
    "CREATED_ON, CREATED_BY, UPDATED_ON, UPDATED_BY");

QString listSql() { return QStringLiteral("SELECT ") + kActionColumns + QStringLiteral(" FROM ACTION_LIST ORDER BY ACTION_NBR DESC"); }
// The action list reads a row again by its number.
QString refreshSql()
{
    return QStringLiteral("SELECT ") + kActionColumns + QStringLiteral(" FROM ACTION_LIST WHERE ACTION_NBR = :ACTION_NBR");
}

// Databases are made once and kept between runs: filling 100,000 rows takes a while.
QString database(const QString &kind, int rows)
{
    return keptDatabase(QStringLiteral("%1-%2.fdb").arg(kind).arg(rows), [&](fb::Attachment &att, fb::Transaction &tx) {
        if (kind.startsWith(QLatin1String("actions"))) {
            att.executeImmediate(tx, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO ACTION_LIST (ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, PRIORITY, COMPLETE_BY_DATE, STATUS, NOTES, "
                "ASSOCIATED_RECORD_TYPE) VALUES ('Replace guard on machine ' || :I, 'Fit a new interlocked guard and test "
                "it before use; record the test on the equipment register.', 'High', DATEADD(MOD(:I, 400) - 200 DAY TO "
                "CURRENT_DATE), IIF(MOD(:I, 4) = 0, 'Complete', 'Not Started'), IIF(MOD(:I, 3) = 0, NULL, 'Checked by "
                "the supervisor'), NULL); I = I + 1; END END").arg(rows));
        } else {
            att.executeImmediate(tx, QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO RISK_ASSESSMENT (RISK_ASSESSMENT_TYPE, RA_NAME, RA_SCOPE, STATUS, LAST_REVIEW_DATE) "
                "VALUES ('General', 'Assessment ' || :I, 'Work at the loading bay', 'Draft', CURRENT_DATE); "
                "I = I + 1; END END").arg(rows));
        }
        if (kind.endsWith(QLatin1String("-logged")))
            att.executeImmediate(tx, QStringLiteral("UPDATE OPTIONS SET LOG = 'Yes'"));
    });
}

// Reads in a read-only transaction, as the data module does.
struct Connection
{
    fb::Attachment att;
    std::unique_ptr<fb::Transaction> tx;
    std::unique_ptr<WriteTransaction> writes;
    explicit Connection(const QString &path)
    {
        att.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
        tx = std::make_unique<fb::Transaction>(att, fb::TransactionOptions{.readOnly = true});
        tx->start();
        writes = std::make_unique<WriteTransaction>(att);
    }
    ~Connection()
    {
        writes.reset();
        tx.reset();
        att.detach();
    }
};

// Bytes of the values as the database delivers them: texts at their length, the rest at their
// size, blobs as their ids (their text is read on demand).
double rawBytesPerRow(fb::Transaction &tx)
{
    fb::Statement s(tx, listSql());
    s.open();
    double bytes = 0, rows = 0;
    while (s.fetch()) {
        for (const fb::Column &c : s.columns()) {
            if (fb::Statement::isNull(c, s.rowBuffer()))
                continue;
            bytes += fb::Statement::valueSize(c, s.rowBuffer()) - (c.sqlType == SQL_VARYING ? 2 : 0);
        }
        ++rows;
    }
    return rows ? bytes / rows : 0;
}

// Scalar cells are read; text blobs stay unread, as a list shows them only on demand.
void BM_DatasetFetchAll(benchmark::State &state)
{
    Connection c(database(QStringLiteral("actions"), int(state.range(0))));
    DatasetDef def;
    def.name = QStringLiteral("pFIBDataSetActionList");
    def.selectSql = listSql();
    def.refreshSql = refreshSql();
    def.fetchAll = true;
    qint64 cells = 0;
    double held = 0;
    for (auto _ : state) {
        Dataset ds(def, *c.tx, *c.writes);
        ds.open();
        const int n = ds.rowCount();
        const int f = int(ds.fields().size());
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < f; ++col) {
                const FieldKind k = ds.fields()[col].kind;
                if (k != FieldKind::TextBlob && k != FieldKind::Blob)
                    benchmark::DoNotOptimize(ds.valueAt(row, col));
            }
        cells += qint64(n) * f;
        held = double(ds.memoryUsed()) / qMax(1, n);
        ds.close();
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["bytes_per_row"] = held;
    state.counters["raw_bytes_per_row"] = rawBytesPerRow(*c.tx);
}

// Every text of the list read too: Arg 1 as a list with a key reads them, after the fetch and
// row by row; Arg 0 as a list without one (a report's own select) does, with the rows.
void BM_DatasetFetchAllTexts(benchmark::State &state)
{
    Connection c(database(QStringLiteral("actions"), int(state.range(0))));
    DatasetDef def;
    def.name = QStringLiteral("pFIBDataSetActionList");
    def.selectSql = listSql();
    if (state.range(1))
        def.refreshSql = refreshSql();
    def.fetchAll = true;
    for (auto _ : state) {
        Dataset ds(def, *c.tx, *c.writes);
        ds.open();
        const int n = ds.rowCount();
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < int(ds.fields().size()); ++col)
                benchmark::DoNotOptimize(ds.valueAt(row, col));
        ds.close();
    }
    state.counters["rows"] = double(state.range(0));
}

// The engine's own cost of the fetch-all loop: every row fetched, nothing done with it.
void BM_CursorFloor(benchmark::State &state)
{
    Connection c(database(QStringLiteral("actions"), int(state.range(0))));
    fb::Statement s(*c.tx, listSql());
    for (auto _ : state) {
        s.open();
        while (s.fetch()) {
        }
    }
    state.counters["rows"] = double(state.range(0));
}

void BM_RawCursorFetch(benchmark::State &state)
{
    Connection c(database(QStringLiteral("actions"), int(state.range(0))));
    for (auto _ : state) {
        fb::Statement s(*c.tx, listSql());
        s.open();
        std::vector<std::vector<QVariant>> rows;
        const auto &cols = s.columns();
        while (s.fetch()) {
            std::vector<QVariant> row;
            row.reserve(size_t(cols.size()));
            for (const fb::Column &col : cols)
                row.push_back(fb::Statement::decode(col, s.rowBuffer()));
            rows.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(state.range(0));
}

// What a Qt developer would reach for: the QIBASE driver, forward-only, every value read.
void BM_QibaseFetch(benchmark::State &state)
{
    const QString path = database(QStringLiteral("actions"), int(state.range(0)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(QStringLiteral("x"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            state.SkipWithError("QIBASE driver not available");
            return;
        }
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(listSql());
            const int cols = q.record().count();
            while (q.next())
                for (int i = 0; i < cols; ++i)
                    benchmark::DoNotOptimize(q.value(i));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    state.counters["rows"] = double(state.range(0));
}

// Opening the on-demand action list and showing its first 50 rows.
void BM_DatasetOpenOnDemand(benchmark::State &state)
{
    const QString path = database(QStringLiteral("actions"), int(state.range(0)));
    TDMod dm;
    dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
    Dataset *ds = dm.pFIBDataSetAction;
    for (auto _ : state) {
        ds->open();
        ds->fetchUpTo(50);
        for (int row = 0; row < 50 && row < ds->rowCount(); ++row)
            for (int col = 0; col < int(ds->fields().size()); ++col)
                benchmark::DoNotOptimize(ds->displayText(row, col));
        ds->close();
    }
    dm.detach();
    state.counters["rows"] = double(state.range(0));
}

void BM_WorkspaceOpen6(benchmark::State &state)
{
    const QString path = database(QStringLiteral("assessments"), int(state.range(0)));
    TDMod dm;
    dm.attach(path, fb::ConnectParams{QStringLiteral("SYSDBA"), QStringLiteral("x"), QStringLiteral("SUPERVISOR")});
    for (auto _ : state) {
        if (!dm.closeAllDataSets()) {
            state.SkipWithError("the lists could not be closed");
            break;
        }
        dm.OpenWorkspaceDataSets(Workspace::RiskAssessments);
    }
    dm.detach();
    state.counters["rows"] = double(state.range(0));
}

} // namespace

DatasetDef actionDefinition()
{
    for (DatasetDef d : allDatasetDefinitions()) {
        if (d.name != QLatin1String("pFIBDataSetAction"))
            continue;
        // The generated rows leave category and owner empty, which a user could not save.
        for (FieldDef &f : d.fields)
            f.flags &= ~unsigned(Required);
        return d;
    }
    return DatasetDef();
}

// One post of one changed field through the action list's dataset: the row re-read with a
// lock and compared, the update, the refresh and the commit of its own transaction.
// With the audit trail's logging on, in the Logged variants.
void postAction(benchmark::State &state, bool logged)
{
    Connection c(database(logged ? QStringLiteral("actions-logged") : QStringLiteral("actions"), 1000));
    Dataset ds(actionDefinition(), *c.tx, *c.writes);
    ds.open();
    int n = 0;
    for (auto _ : state) {
        ds.setValue(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Replace guard, pass %1").arg(++n));
        if (!runCommand([&] { ds.post(); })) {
            state.SkipWithError("the post failed");
            break;
        }
    }
}

// The same update statement with the same values, each committed, with no dataset around it.
void updateDirect(benchmark::State &state, bool logged)
{
    Connection c(database(logged ? QStringLiteral("actions-logged") : QStringLiteral("actions"), 1000));
    const DatasetDef def = actionDefinition();
    fb::Statement read(*c.tx, def.selectSql);
    read.open();
    read.fetch();
    QHash<QString, QVariant> row;
    for (int i = 0; i < read.columns().size(); ++i)
        row.insert(read.columns()[i].name, read.value(i));
    read.close();
    fb::Transaction &tx = c.writes->transaction();
    fb::Statement update(tx, def.updateSql);
    for (const QString &p : update.parameterNames())
        update.setParameter(p, row.value(p.startsWith(QLatin1String("OLD_")) ? p.mid(4) : p));
    int n = 0;
    for (auto _ : state) {
        update.setParameter(QStringLiteral("ACTION_DESCRIPTION"), QStringLiteral("Replace guard, pass %1").arg(++n));
        update.execute();
        tx.commit();
    }
}

void BM_PostAction(benchmark::State &state)
{
    postAction(state, false);
}

void BM_UpdateDirect(benchmark::State &state)
{
    updateDirect(state, false);
}

void BM_PostActionLogged(benchmark::State &state)
{
    postAction(state, true);
}

void BM_UpdateDirectLogged(benchmark::State &state)
{
    updateDirect(state, true);
}

BENCHMARK(BM_DatasetFetchAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DatasetFetchAllTexts)->Args({1000, 1})->Args({1000, 0})->Args({100000, 0})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CursorFloor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RawCursorFetch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QibaseFetch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DatasetOpenOnDemand)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_PostAction)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateDirect)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostActionLogged)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateDirectLogged)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkspaceOpen6)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);
