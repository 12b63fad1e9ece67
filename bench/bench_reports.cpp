// The period exports on a long period: 100,000 finished movements (each with
// a service row, a 60/40 composition and a receipt) of six clients over 50
// days. Program's way: the period workbook (three sheets, through the sink
// and libxlsxwriter) and the period report to PDF. Baselines, in the same
// run: the workbook's three statements read through src/db and their values
// written by bare libxlsxwriter, cell for cell, with the same formats; the
// report's five statements read through src/db, every column. Run with
// QLX_TEST_DB_HOST=127.0.0.1 for the server.
#include "bench_support.h"
#include "ratio_report.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "db/query.h"
#include "reports/movement_statements.h"
#include "reports/period_report.h"
#include "reports/period_report_painter.h"
#include "reports/spreadsheet_exports.h"
#include "reports/workbook_sink.h"
#include "reports/xlsx_sink.h"
#include "support/isql.h"
#include "support/test_database.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

constexpr int kMovimentos = 100000;
// The period covers every day the seed spreads over, so every seeded movement falls inside it.
const ReportPeriod kPeriodo{QDate(2025, 1, 1), QDate(2025, 2, 19)};

// The yard is seeded once and shared by all four benchmarks through instance().
struct LongPeriod {
    TestDatabase db;
    QTemporaryDir dir;
    std::unique_ptr<DatabaseHeldOpen> heldOpen;
    std::unique_ptr<Tdm> tdm;

    LongPeriod()
    {
        // The whole seed runs server-side as one EXECUTE BLOCK, committed once. SET TERM is needed
        // because the block's body contains semicolons. For example, I = 10 gives type 1 (every
        // tenth movement), client 2 + MOD(10,5) = 2, vehicle 1 + MOD(10,6) = 5, and a fine of 50
        // (every twentieth). Each movement also gets two composition rows, 0.6 and 0.4, one
        // service row and one receipt.
        runIsql(db, QStringLiteral(
                        "SET TERM ^ ;\n"
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE T TIMESTAMP; DECLARE ID INTEGER; BEGIN "
                        "WHILE (I < %1) DO BEGIN "
                        "T = DATEADD(I * 43 SECOND TO TIMESTAMP '2025-01-01 06:00:00'); "
                        "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, "
                        "DT_SAIDA, QT_PESO_LIQUIDO, VL_MULTA, OP_STATUSMOV, OP_STATUS) VALUES (1, IIF(MOD(:I, 10) = 0, 1, 0), "
                        "2 + MOD(:I, 5), 1 + MOD(:I, 6), :T, DATEADD(25 MINUTE TO :T), 8000 + MOD(:I, 900), "
                        "IIF(MOD(:I, 20) = 0, 50, 0), 1, 1) RETURNING ID_MOVTOCAR_L INTO :ID; "
                        "INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
                        "VALUES (:ID, 1 + MOD(:I, 6), 1, 5 + MOD(:I, 7), 300 + MOD(:I, 50)); "
                        "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (:ID, 1, 0.6); "
                        "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (:ID, 2, 0.4); "
                        "INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                        "VALUES (:ID, 1, 400); I = I + 1; END END^\nCOMMIT^\n")
                        .arg(kMovimentos));
        // The database is held open before the station is configured. The data module's first
        // attach then meets an open database, whichever benchmark ran before.
        heldOpen = std::make_unique<DatabaseHeldOpen>(db.params());
        configureStation(dir.filePath(QStringLiteral("bench.ini")), db);
        tdm = std::make_unique<Tdm>();
        // The global dm is pointed at this Tdm before DataModuleCreate runs.
        dm = tdm.get();
        tdm->DataModuleCreate();
    }

    static LongPeriod& instance()
    {
        // The yard is built on the first call, before any timed loop, so seeding 100,000 movements
        // is never timed.
        static LongPeriod yard;
        return yard;
    }
};

void PeriodWorkbook(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    LongPeriod& yard = LongPeriod::instance();
    // Every round writes to the same path and overwrites the previous workbook.
    const QString path = yard.dir.filePath(QStringLiteral("mov.xlsx"));
    for (auto _ : state) {
        // A new sink in every round, so each round writes a whole workbook from nothing.
        XlsxSink sink(path);
        writePeriodWorkbook(*yard.tdm, sink, kPeriodo, {});
    }
}

// The same statements and cells without the sink: each value written by
// its column's type, numbers with the formats the sheets use.
qint64 bareWorkbook(fb::Attachment& conn, fb::Transaction& tr, const QString& path)
{
    // The three formats copy the sheets' own: every cell uses the Calibri font, and numbers and
    // dates carry the same number formats the sink uses.
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_format* texto = workbook_add_format(book);
    format_set_font_name(texto, "Calibri");
    lxw_format* numero = workbook_add_format(book);
    format_set_font_name(numero, "Calibri");
    format_set_num_format(numero, "#,##0.00\" \"");
    lxw_format* data = workbook_add_format(book);
    format_set_font_name(data, "Calibri");
    format_set_num_format(data, "dd/mm/yyyy\" \"");
    qint64 cells = 0;
    fb::Query q(conn, tr);
    // There is one worksheet per statement, in this order, each bound to the same period.
    const QString statements[] = {MovementStatements::movimento({}), MovementStatements::movClassificacao({}),
                                  MovementStatements::movFormaPagto()};
    for (const QString& sql : statements) {
        // A null name leaves the sheet to libxlsxwriter's default naming.
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        q.setSql(sql);
        MovementStatements::bindPeriod(q, kPeriodo);
        q.open();
        // Rows are zero-based, so the first value lands on the fourth row.
        lxw_row_t row = 3;
        while (!q.eof()) {
            for (int c = 0; c < q.fieldCount(); ++c) {
                const fb::Field& f = q.field(c);
                const auto col = static_cast<lxw_col_t>(c);
                // The column's variant decides the write: text goes out as UTF-8, timestamps and
                // dates as spreadsheet serial numbers in the date format, and any other non-null
                // value as a number.
                if (std::holds_alternative<QString>(f.value()))
                    worksheet_write_string(sheet, row, col, f.asString().toUtf8().constData(), texto);
                else if (std::holds_alternative<QDateTime>(f.value()))
                    worksheet_write_number(sheet, row, col, spreadsheetSerial(f.asDateTime()), data);
                else if (std::holds_alternative<QDate>(f.value()))
                    worksheet_write_number(sheet, row, col, spreadsheetSerial(f.asDate()), data);
                else if (!f.isNull())
                    worksheet_write_number(sheet, row, col, f.asFloat(), numero);
                // Null cells write nothing but are still counted.
                ++cells;
            }
            ++row;
            q.next();
        }
        q.close();
    }
    // Closing the workbook writes the file and frees the book with its formats, and that cost is
    // inside the timed round.
    workbook_close(book);
    return cells;
}

void BareWorkbook(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    LongPeriod& yard = LongPeriod::instance();
    const QString path = yard.dir.filePath(QStringLiteral("bare.xlsx"));
    // The bracket's attach and detach are paid in every round, as the program's export pays them.
    runBare(state, yard.db.params(), BareAttachment::PerIteration,
            [&](fb::Attachment& conn, fb::Transaction& tr) { return bareWorkbook(conn, tr, path); });
}

void PeriodReportPdf(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    LongPeriod& yard = LongPeriod::instance();
    const QString path = yard.dir.filePath(QStringLiteral("rel.pdf"));
    for (auto _ : state) {
        // Both the load of the five statements and the PDF painting are timed.
        const PeriodReportData data = loadPeriodReport(*yard.tdm, kPeriodo, {});
        benchmark::DoNotOptimize(writePeriodReportPdf(path, data));
    }
}

qint64 bareReportStatements(fb::Attachment& conn, fb::Transaction& tr)
{
    fb::Query q(conn, tr);
    qint64 chars = 0;
    // readEveryColumn opens, drains and closes each statement, so one query object serves all five
    // in turn.
    const QString statements[] = {MovementStatements::resumoClientes({}), MovementStatements::resumoDivisoes({}),
                                  MovementStatements::resumoComposicao({}), MovementStatements::clienteDivisao({}),
                                  MovementStatements::clienteClassificacao({})};
    for (const QString& sql : statements) {
        q.setSql(sql);
        MovementStatements::bindPeriod(q, kPeriodo);
        chars += readEveryColumn(q);
    }
    return chars;
}

void BareReportStatements(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    runBare(state, LongPeriod::instance().db.params(), BareAttachment::PerIteration, bareReportStatements);
}

// Real time is used because the server's work and the file writes happen outside this process's
// CPU time.
BENCHMARK(PeriodWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PeriodReportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareReportStatements)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // With the offscreen platform set just above, a GUI application exists without a display.
    QApplication app(argc, argv);
    useYardLocale(app);
    // Each entry pairs the program's export with its baseline by name and a ratio, over three
    // rounds.
    return runBenchmarksWithRatios(argc, argv,
                                   {
                                       {"PeriodWorkbook", "BareWorkbook", 1.2},
                                       {"PeriodReportPdf", "BareReportStatements", 1.5},
                                   },
                                   BenchRounds{true, 3});
}
