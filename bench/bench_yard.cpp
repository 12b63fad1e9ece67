// The yard panel's rebuild (refresha_ti: three statements in one connection
// bracket, then the buttons and the grid) on a busy yard: 200 vehicles in
// the yard, 500 movements closed today and 100,000 movements in the table.
// Baselines: the same three statements through src/db/, reading every
// column, with the connection opened and closed around them as the bracket
// does, and on an attachment kept open. Read the ratios, not the times.
// Run with QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "bench_support.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "db/attachment.h"
#include "db/query.h"
#include "shell/fmmenu_yard.h"
#include "shell/u_fmmenu.h"
#include "support/test_database.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kInYard = 200;
constexpr int kClosedToday = 500;
constexpr int kMovements = 100000;

// One busy yard for the whole run.
struct BusyYard {
    TestDatabase db;
    QTemporaryDir iniDir;
    std::unique_ptr<Tdm> tdm;

    BusyYard()
    {
        QString sql = QStringLiteral("SET TERM ^ ;\nDELETE FROM MOVTOCAR^\n");
        sql += QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO VEICULOCLI (ID_VEICULOCLI, DS_PLACAS, ID_VEICULOCLI_CLASS, ID_VEICULOCLI_MODELO, OP_STATUS) "
            "VALUES (1000 + :I, 'BNC-' || LPAD(:I, 4, '0'), 1, 1, 1); I = I + 1; END END")
                    .arg(kInYard) + QStringLiteral("^\n");
        // Older days first (one movement a minute back from yesterday), then
        // today's closed movements, then the yard; all of vehicles 1000+.
        sql += QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "T = DATEADD(-(I + 1440) MINUTE TO CAST(CURRENT_DATE AS TIMESTAMP)); "
            "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, "
            "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
            "VALUES (1, 0, 4, 1000 + MOD(:I, %2), :T, DATEADD(20 MINUTE TO :T), 1, IIF(MOD(:I, 17) = 0, 0, 1), "
            "MOD(:I, 2), :T, :T); I = I + 1; END END")
                    .arg(kMovements - kInYard - kClosedToday)
                    .arg(kInYard) + QStringLiteral("^\n");
        sql += QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "T = DATEADD(I SECOND TO CAST(CURRENT_DATE AS TIMESTAMP)); "
            "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, "
            "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
            "VALUES (1, 0, 4, 1000 + MOD(:I, %2), :T, :T, 1, 1, 1, :T, :T); I = I + 1; END END")
                    .arg(kClosedToday)
                    .arg(kInYard) + QStringLiteral("^\n");
        sql += QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
            "OP_STATUSMOV, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) "
            "VALUES (1, 0, 4, 1000 + :I, CURRENT_TIMESTAMP, 0, 1, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP); "
            "I = I + 1; END END")
                    .arg(kInYard) + QStringLiteral("^\n");

        sql += QStringLiteral("COMMIT^\n");
        runIsql(sql);

        configureStation(iniDir.filePath(QStringLiteral("bench.ini")), db);
        tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
    }

    // PSQL blocks name their variables with a colon, which our layer would
    // take for parameters: the table is filled through isql.
    void runIsql(const QString& sql)
    {
        QTemporaryFile script;
        script.open();
        script.write(sql.toUtf8());
        script.close();
        QProcess isql;
        isql.setProcessChannelMode(QProcess::ForwardedChannels);
        startIsql(isql, db, script.fileName());
        if (!isql.waitForFinished(-1) || isql.exitCode() != 0)
            throw std::runtime_error("isql-fb could not fill the busy yard");
    }

    static BusyYard& instance()
    {
        static BusyYard yard;
        return yard;
    }
};

// Every column of every row, as text: what any reader pays for the rows.
qint64 readAll(fb::Query& q)
{
    qint64 chars = 0;
    q.open();
    while (!q.eof()) {
        for (int c = 0; c < q.fieldCount(); ++c)
            chars += q.field(c).asString().size();
        q.next();
    }
    q.close();
    return chars;
}

qint64 bareStatements(fb::Attachment& conn, fb::Transaction& tr)
{
    fb::Query q(conn, tr);
    qint64 chars = 0;
    for (const QString& sql : {sqlNoPatio(), sqlSaidasHoje(), sqlUltimas()}) {
        q.setSql(sql);
        chars += readAll(q);
    }
    return chars;
}

void RefreshaTi(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    BusyYard& yard = BusyYard::instance();
    TfMMenu window;
    id_usuario_logado = 1;
    estado_tela = 2;
    window.refresha_tela_inicial();
    if (window.noPatio().size() != kInYard || window.saidasHoje().size() != kClosedToday) {
        state.SkipWithError("the busy yard is not as built");
        return;
    }
    for (auto _ : state)
        window.refresha_ti(0);
    (void)yard;
}

void BareStatementsInABracket(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    BusyYard& yard = BusyYard::instance();
    fb::Attachment conn;
    conn.setParams(yard.db.params());
    fb::Transaction tr(conn);
    for (auto _ : state) {
        conn.connect();
        benchmark::DoNotOptimize(bareStatements(conn, tr));
        conn.disconnect();
    }
}

void BareStatementsOnAnOpenAttachment(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    BusyYard& yard = BusyYard::instance();
    fb::Attachment conn;
    conn.setParams(yard.db.params());
    fb::Transaction tr(conn);
    conn.connect();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareStatements(conn, tr));
    tr.commit();
}

BENCHMARK(RefreshaTi)->Unit(benchmark::kMillisecond);
BENCHMARK(BareStatementsInABracket)->Unit(benchmark::kMillisecond);
BENCHMARK(BareStatementsOnAnOpenAttachment)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
