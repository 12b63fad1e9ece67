// Loading one movement into the movement window (load_movimento: one
// connection bracket, five statements, the combos and the receipt and
// composition rows filled) against the same five statements run bare
// through src/db/, reading every column, with the connection opened and
// closed around them as the bracket does, and on an attachment kept open.
// The movement is a closed one of the demo yard given four receipts and
// four composition rows, so that the window makes rows as it loads. Run
// with QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "bench_support.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "db/attachment.h"
#include "db/query.h"
#include "movements/movement_load.h"
#include "movements/u_fmovmod1.h"
#include "ratio_report.h"
#include "support/test_database.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kLinhas = 4;

struct Station {
    TestDatabase db;
    QTemporaryDir iniDir;
    std::unique_ptr<DatabaseHeldOpen> heldOpen;
    std::unique_ptr<Tdm> tdm;
    qint64 id = 0;

    Station()
    {
        id = db.scalar(QStringLiteral("SELECT M.ID_MOVTOCAR_L FROM MOVTOCAR M JOIN VEICULOCLI V ON V.ID_VEICULOCLI = "
                                      "M.ID_VEICULOCLI WHERE V.DS_PLACAS = 'MNO-9012'"))
                 .toLongLong();
        for (int n = 1; n < kLinhas; ++n) {
            db.exec(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                                   "VALUES (%1, 1, 10)")
                        .arg(id));
            db.exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) "
                                   "VALUES (%1, %2, 0)")
                        .arg(id)
                        .arg(n + 1));
        }
        heldOpen = std::make_unique<DatabaseHeldOpen>(db.params());
        configureStation(iniDir.filePath(QStringLiteral("bench.ini")), db);
        tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
    }

    static Station& instance()
    {
        static Station station;
        return station;
    }
};

qint64 bareStatements(fb::Attachment& conn, fb::Transaction& tr, qint64 id)
{
    fb::Query q(conn, tr);
    qint64 chars = 0;
    for (const QString& sql : sqlCarregaMovimento()) {
        q.setSql(sql);
        q.paramByName(QStringLiteral("IDMOV")).setInteger(id);
        for (q.open(); !q.eof(); q.next())
            for (int c = 0; c < q.fieldCount(); ++c)
                chars += q.field(c).asString().size();
        q.close();
    }
    tr.commit();
    return chars;
}

void LoadMovimento(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    Station& station = Station::instance();
    TfMovMod1 janela;
    janela.id_movimento = station.id;
    janela.load_movimento();
    if (janela.qt_recs() != kLinhas || janela.qt_cls() != kLinhas) {
        state.SkipWithError("the movement is not as built");
        return;
    }
    for (auto _ : state) {
        janela.load_movimento();
        // The event loop runs between two openings and releases the rows
        // the previous load let go.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BareStatements(benchmark::State& state, BareAttachment mode)
{
    if (serverMissing(state))
        return;
    Station& station = Station::instance();
    runBare(state, station.db.params(), mode,
            [&station](fb::Attachment& conn, fb::Transaction& tr) { return bareStatements(conn, tr, station.id); });
}

void BareStatementsInABracket(benchmark::State& state)
{
    BareStatements(state, BareAttachment::PerIteration);
}

void BareStatementsOnAnOpenAttachment(benchmark::State& state)
{
    BareStatements(state, BareAttachment::KeptOpen);
}

BENCHMARK(LoadMovimento)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
BENCHMARK(BareStatementsInABracket)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
BENCHMARK(BareStatementsOnAnOpenAttachment)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    useYardLocale(app);
    return runBenchmarksWithRatios(argc, argv,
                                   {
                                       {"LoadMovimento", "BareStatementsInABracket", 1.3},
                                       {"LoadMovimento", "BareStatementsOnAnOpenAttachment", 0},
                                   },
                                   // Attaching dominates a bracket and varies with what else
                                   // the machine does: every case warmed alike, then many
                                   // short rounds in turn, so that the load and its baselines
                                   // are timed a moment apart.
                                   BenchRounds{true, 15});
}
