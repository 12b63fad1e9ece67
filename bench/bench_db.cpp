// The cost of the data module's habits against a kept-open attachment:
// a parameter lookup inside its own connection bracket (connect, query,
// disconnect; lookups in a row reuse the idle attachment), and
// movement inserts with RETURNING through our layer against isql-fb running
// the same statements. Run with QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "ratio_report.h"
#include "bench_support.h"
#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "db/attachment.h"
#include "db/query.h"
#include "support/isql.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Each insert benchmark runs once (Iterations(1) below), so one timed round does all 10,000
// inserts on its own fresh database and commits them together.
constexpr int kInserts = 10000;

// The text has no closing semicolon, and each runner adds its own: our layer appends ';' and the
// isql script writes ";\n". Both therefore run the same statement, and RETURNING hands back the
// generated ID_MOVTOCAR_L for our layer to read.
const QString kInsert = QStringLiteral(
    "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, QT_PESO_ENTRADA, "
    "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES (1, 0, 1, 1, CURRENT_TIMESTAMP, 1500, 0, 1, 1, "
    "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) RETURNING ID_MOVTOCAR_L");

// Members are built in declaration order, so the test database exists before configureStation
// writes the ini that points at it. The data module is created only after that ini is written.
struct Station {
    TestDatabase db;
    QTemporaryDir iniDir;
    Tdm tdm;

    Station()
    {
        configureStation(iniDir.filePath(QStringLiteral("bench.ini")), db);
        tdm.DataModuleCreate();
    }
};

// Every round calls veire_parametro, which opens and closes its own connection bracket. Only the
// first round has no idle attachment to reuse.
void LookupThroughDataModule(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    Station station;
    for (auto _ : state)
        benchmark::DoNotOptimize(station.tdm.veire_parametro(ParamKey::pNM_UNIDADE, QString()));
}

// The baseline sets the SQL, binds the key, opens, reads and closes on every round. The eof check
// yields an empty string instead of reading a field when the parameter has no row.
void LookupOnOpenAttachment(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    TestDatabase db;
    fb::Attachment conn;
    conn.setParams(db.params());
    fb::Transaction tr(conn);
    fb::Query q(conn, tr);
    for (auto _ : state) {
        q.setSql(QStringLiteral("SELECT CAST(PAR.DS_PARAMETRO AS VARCHAR(300)) AS DSPAR FROM PARAMETRO PAR "
                                "WHERE PAR.ID_PARAMETRO = :IDPAR;"));
        q.paramByName(QStringLiteral("IDPAR")).setText(QString::fromLatin1(ParamKey::pNM_UNIDADE));
        q.open();
        benchmark::DoNotOptimize(q.eof() ? QString() : q.fieldByName(QStringLiteral("DSPAR")).asString());
        q.close();
    }
}

void InsertsThroughOurLayer(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    // Only the lambda is timed. The fresh copy, the connect and the final close and disconnect all
    // happen with timing paused.
    runOnFreshDatabase(state, [](fb::Query& q, fb::Transaction& tr) {
        for (int i = 0; i < kInserts; ++i) {
            q.setSql(kInsert + u';');
            q.execSql();
            // The generated id is read back on every insert, so our layer pays for fetching the
            // RETURNING row just as isql-fb does.
            benchmark::DoNotOptimize(q.fieldByName(QStringLiteral("ID_MOVTOCAR_L")).asInteger());
        }
        tr.commit();
    });
}

void InsertsThroughIsql(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    // The script is written once before the loop. Each round times only starting isql-fb on a
    // fresh copy and waiting for it to finish.
    runIsqlScriptOnFreshDatabase(state, [](QTextStream& out) {
        for (int i = 0; i < kInserts; ++i)
            out << kInsert << ";\n";
    });
}

// Real time is used because most of the cost is spent waiting on the server, not on this process's
// CPU.
BENCHMARK(LookupThroughDataModule)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(LookupOnOpenAttachment)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(InsertsThroughOurLayer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(InsertsThroughIsql)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The data module's idle attachment closes on a timer of the event loop, so an application
    // object must exist first.
    QCoreApplication app(argc, argv);
    useYardLocale(app);
    // Each entry pairs a benchmark with its baseline by name and a ratio.
    return runBenchmarksWithRatios(argc, argv,
                                   {
                                       {"LookupThroughDataModule", "LookupOnOpenAttachment", 2.0},
                                       {"InsertsThroughOurLayer", "InsertsThroughIsql", 0},
                                   },
                                   // A lookup costs microseconds, which a busy machine stretches
                                   // for a moment now and then: more rounds, each short.
                                   BenchRounds{true, 7});
}
