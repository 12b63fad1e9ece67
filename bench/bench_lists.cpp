// One page (15 rows) of the client list, the register list with the widest
// rows, over 1,000 and 100,000 clients, through the window (the connection
// bracket, the statements and the grid filled): the list as it opens, a
// page turn in the order it opens with (newest first), a click on the name
// column, and the first page under a typed filter; against the same
// statements run bare through src/db/, with the connection opened and closed
// around them as the bracket does, and on an attachment kept open. A page
// walks an index; counting the filtered set is one pass over it, paid when
// the list opens or its set changes (a filter, a switch, a reload) and not
// on a page turn or a sort click, which keep the set. With a filter, that
// pass is the filter's own cost (the count alone, bare). Read the ratios,
// not the times. Run with QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "bench_support.h"
#include "ratio_report.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "db/attachment.h"
#include "db/query.h"
#include "registers/paged_list.h"
#include "registers/u_fcadclis.h"
#include "support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

// A yard with `clientes` clients of its own (ids from 1000; every seventh a
// supplier too, every thirteenth inactive), besides the demo's.
struct ManyClients {
    TestDatabase db;
    QTemporaryDir iniDir;
    std::unique_ptr<DatabaseHeldOpen> heldOpen;
    std::unique_ptr<Tdm> tdm;

    explicit ManyClients(int clientes)
    {
        // Recursive sets stop at 1,024 levels: thousands times hundreds.
        db.exec(QStringLiteral(
                    "INSERT INTO CLIFOR (ID_CLIFOR, NM_CLIFOR, OP_DEFAULT, ID_CLIFOR_CLASS_TP, OP_CLI, OP_FOR, "
                    "OP_TIPOCAD, NR_CPF_CNPJ, OP_SEXO, OP_STATUS, DS_OBSERVACOES, DT_ADD, DT_UPDATE) "
                    "WITH RECURSIVE A AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM A WHERE I < 999), "
                    "B AS (SELECT 0 AS J FROM RDB$DATABASE UNION ALL SELECT J + 1 FROM B WHERE J < %1) "
                    "SELECT 1000 + A.I + 1000 * B.J, 'Cliente ' || (A.I + 1000 * B.J), 0, 1, 1, IIF(MOD(A.I, 7) = 0, 1, 0), "
                    "0, LPAD(A.I + 1000 * B.J, 11, '0'), 0, IIF(MOD(A.I, 13) = 0, 0, 1), 'Cliente de carga', "
                    "TIMESTAMP '2024-01-01 08:00:00', DATEADD(-(A.I + 1000 * B.J) MINUTE TO TIMESTAMP '2024-06-30 08:00:00') "
                    "FROM A CROSS JOIN B")
                    .arg(clientes / 1000 - 1));
        heldOpen = std::make_unique<DatabaseHeldOpen>(db.params());
        configureStation(iniDir.filePath(QStringLiteral("bench.ini")), db);
        tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
    }

    static ManyClients& with(int clientes)
    {
        static std::map<int, std::unique_ptr<ManyClients>> yards;
        auto& yard = yards[clientes];
        if (!yard)
            yard = std::make_unique<ManyClients>(clientes);
        dm = yard->tdm.get();
        return *yard;
    }
};

// A filter as typed: one client in a hundred carries "99" in its name.
const QString kFiltro = QStringLiteral("cliente 99");

// The first page as the list opens: active clients and suppliers, newest first.
struct FirstPage {
    PagedList::Clausula clausula = PagedList::clausulaFiltro(PagedList::clientes(), PagedList::Filtro{});
    QString sql = PagedList::sqlPagina(PagedList::clientes(), clausula.sql, 0, QStringLiteral("DESC"));
    QString count = PagedList::sqlContagem(PagedList::clientes(), clausula.sql);
};

// Every column of the page's rows, as text, and the count: what any reader
// pays for a page.
qint64 readPage(fb::Query& q, const FirstPage& page)
{
    q.setSql(page.sql);
    PagedList::vinculaPagina(q, page.clausula, 1);
    qint64 read = readEveryColumn(q);
    q.close();
    q.setSql(page.count);
    return read + readEveryColumn(q);
}

// The first page of the list as it opens, or filtered.
bool loadFirstPage(TfCadClis& lista, const QString& filtro)
{
    lista.ed_filtrar->setText(filtro);
    lista.load_sg1(0, 1, 1, false);
    return lista.sg1->rowCount() > 1;
}

// The list opened on its first page (its set counted), then `passo` over
// and over: what an operator's clicks cost.
void ListStep(benchmark::State& state, const QString& filtro, const std::function<void(TfCadClis&)>& passo)
{
    if (serverMissing(state))
        return;
    ManyClients::with(static_cast<int>(state.range(0)));
    TfCadClis lista;
    if (!loadFirstPage(lista, filtro)) {
        state.SkipWithError("the list showed no row");
        return;
    }
    for (auto _ : state)
        passo(lista);
}

// The list opening: the first page and the count of its set.
void ListOpens(benchmark::State& state)
{
    ListStep(state, QString(), [](TfCadClis& lista) { lista.load_sg1(0, 1, 1, false); });
}

// The next page, then back: the pager's buttons.
void ListPageTurn(benchmark::State& state)
{
    ListStep(state, QString(), [](TfCadClis& lista) { lista.btn_first_1Click(lista.pagina_atual == 1 ? 2 : 1); });
}

// A click on the name column: A to Z, then Z to A.
void ListPageByName(benchmark::State& state)
{
    ListStep(state, QString(), [](TfCadClis& lista) { lista.sg1HeaderClick(1); });
}

// The first page under a typed filter: its set counted.
void ListPageFiltered(benchmark::State& state)
{
    ListStep(state, kFiltro, [](TfCadClis& lista) { lista.load_sg1(0, 1, 1, false); });
}

// The filter's own cost: the count of the clients it matches, bare, on an
// open attachment.
void FilterCount(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    ManyClients& yard = ManyClients::with(static_cast<int>(state.range(0)));
    PagedList::Filtro filtro;
    filtro.texto = kFiltro;
    const PagedList::Clausula clausula = PagedList::clausulaFiltro(PagedList::clientes(), filtro);
    const QString sql = PagedList::sqlContagem(PagedList::clientes(), clausula.sql);
    runBare(state, yard.db.params(), BareAttachment::KeptOpen, [&](fb::Attachment& conn, fb::Transaction& tr) {
        fb::Query q(conn, tr);
        q.setSql(sql);
        q.paramByName(QStringLiteral("FILTRO")).setText(*clausula.padrao);
        return readEveryColumn(q);
    });
}

void BareStatement(benchmark::State& state, BareAttachment mode)
{
    if (serverMissing(state))
        return;
    ManyClients& yard = ManyClients::with(static_cast<int>(state.range(0)));
    const FirstPage page;
    runBare(state, yard.db.params(), mode, [&page](fb::Attachment& conn, fb::Transaction& tr) {
        fb::Query q(conn, tr);
        return readPage(q, page);
    });
}

void BareStatementInABracket(benchmark::State& state)
{
    BareStatement(state, BareAttachment::PerIteration);
}

void BareStatementOnAnOpenAttachment(benchmark::State& state)
{
    BareStatement(state, BareAttachment::KeptOpen);
}

BENCHMARK(ListOpens)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListPageTurn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListPageByName)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListPageFiltered)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FilterCount)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareStatementInABracket)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareStatementOnAnOpenAttachment)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    useYardLocale(app);
    // A page walks an index: at a hundred times the clients a page turn or
    // a sort click costs what it costs at a thousand, and the list opening
    // adds the count. With a filter, the page is the filter's pass for the
    // count and the walk to the 15th match.
    return runBenchmarksWithRatios(argc, argv,
                                   {
                                       {"ListPageTurn/100000", "ListPageTurn/1000", 3.0},
                                       {"ListPageByName/100000", "ListPageByName/1000", 3.0},
                                       {"ListPageFiltered/100000", "FilterCount/100000", 2.0},
                                       {"ListOpens/100000", "ListOpens/1000", 0},
                                       {"ListOpens/100000", "BareStatementOnAnOpenAttachment/100000", 0},
                                   },
                                   BenchRounds{true, 3});
}
