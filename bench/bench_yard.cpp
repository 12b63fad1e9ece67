// The yard panel's rebuild (refresha_ti: three statements in one connection
// bracket, then the buttons and the grid) on a busy yard: 200 vehicles in
// the yard and 500 movements closed today, with 1,000 and with 100,000
// movements in the table. The rebuild must not grow with the history, and
// must cost little more than its statements. Baselines: the same three
// statements through src/db/, reading every column, with the connection
// opened and closed around them as the bracket does, and on an attachment
// kept open. Run with QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "ratio_report.h"
#include "bench_support.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "db/attachment.h"
#include "db/query.h"
#include "shell/fmmenu_yard.h"
#include "shell/u_fmmenu.h"
#include "support/busy_yard.h"
#include "support/test_database.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kInYard = 200;
constexpr int kClosedToday = 500;
constexpr int kShortHistory = 1000;
constexpr int kLongHistory = 100000;

// One busy yard per history length for the whole run, each a station of its
// own, its database held open; use() makes it the one the main window works
// on.
struct BusyYard {
    TestDatabase db;
    QTemporaryDir iniDir;
    std::unique_ptr<DatabaseHeldOpen> heldOpen;
    std::unique_ptr<Tdm> tdm;

    explicit BusyYard(int movements)
    {
        fillBusyYard(db, BusyYardShape{kInYard, kClosedToday, movements});
        heldOpen = std::make_unique<DatabaseHeldOpen>(db.params());
        configureStation(iniPath(), db);
        tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
    }

    QString iniPath() const { return iniDir.filePath(QStringLiteral("bench.ini")); }

    void use()
    {
        setStationIniPath(iniPath());
        dm = tdm.get();
    }

    static BusyYard& instance(int movements)
    {
        static std::map<int, std::unique_ptr<BusyYard>> yards;
        auto& yard = yards[movements];
        if (!yard)
            yard = std::make_unique<BusyYard>(movements);
        return *yard;
    }
};

qint64 bareStatements(fb::Attachment& conn, fb::Transaction& tr)
{
    fb::Query q(conn, tr);
    qint64 chars = 0;
    for (const QString& sql : {sqlNoPatio(), sqlSaidasHoje(), sqlUltimas()}) {
        q.setSql(sql);
        if (sql == sqlSaidasHoje())
            q.paramByName(QStringLiteral("HOJE")).setDate(QDate::currentDate());
        chars += readEveryColumn(q);
    }
    return chars;
}

void RefreshaTi(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    BusyYard& yard = BusyYard::instance(static_cast<int>(state.range(0)));
    yard.use();
    TfMMenu window;
    id_usuario_logado = 1;
    estado_tela = 2;
    window.refresha_tela_inicial();
    if (window.noPatio().size() != kInYard || window.saidasHoje().size() != kClosedToday) {
        state.SkipWithError("the busy yard is not as built");
        return;
    }
    for (auto _ : state) {
        window.refresha_ti(0);
        // The program's event loop runs between two rebuilds and handles
        // what the buttons posted; without it the queue would only grow.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BareStatements(benchmark::State& state, BareAttachment mode)
{
    if (serverMissing(state))
        return;
    BusyYard& yard = BusyYard::instance(static_cast<int>(state.range(0)));
    runBare(state, yard.db.params(), mode, bareStatements);
}

void BareStatementsInABracket(benchmark::State& state)
{
    BareStatements(state, BareAttachment::PerIteration);
}

void BareStatementsOnAnOpenAttachment(benchmark::State& state)
{
    BareStatements(state, BareAttachment::KeptOpen);
}

void yardRuns(benchmark::internal::Benchmark* b)
{
    b->Arg(kShortHistory)->Arg(kLongHistory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
}

BENCHMARK(RefreshaTi)->Apply(yardRuns);
BENCHMARK(BareStatementsInABracket)->Apply(yardRuns);
BENCHMARK(BareStatementsOnAnOpenAttachment)->Apply(yardRuns);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    useYardLocale(app);
    const std::string longRefresh = "RefreshaTi/" + std::to_string(kLongHistory);
    const std::string longSuffix = '/' + std::to_string(kLongHistory);
    return runBenchmarksWithRatios(
        argc, argv,
        {
            {longRefresh, "RefreshaTi/" + std::to_string(kShortHistory), 1.5},
            {longRefresh, "BareStatementsInABracket" + longSuffix, 1.3},
            {longRefresh, "BareStatementsOnAnOpenAttachment" + longSuffix, 0},
            {"BareStatementsInABracket" + longSuffix, "BareStatementsInABracket/" + std::to_string(kShortHistory), 0},
        },
        // Attaching dominates a bracket and varies with what else the
        // machine does: every case warmed alike, then many short rounds in
        // turn, so that a numerator and its baseline are timed a moment
        // apart.
        BenchRounds{true, 15});
}
