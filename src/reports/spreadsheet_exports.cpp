/*
 * Writes the register lists and the period workbooks through a WorkbookSink, reading rows from the
 * data module's shared query. Every sheet starts with beginSheet, which lays out widths, title,
 * the optional period line and the headers, and returns the first data row. forEachRow then runs
 * one statement and hands each row to a lambda that writes cells and advances that row counter.
 * Each public writer opens a DmBracket before reading, writes its sheets one after another,
 * commits tr1 and closes the sink. The file name helpers stamp names with the current time to the
 * minute.
 */
#include "reports/spreadsheet_exports.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "reports/movement_statements.h"
#include "reports/workbook_sink.h"

#include <QList>

namespace {

// One header cell: its text, the column width passed to the sink, and whether the column holds
// numbers, which only right-aligns the header on movement sheets.
struct Coluna {
    const char* titulo;
    double largura;
    bool numerica;
};

constexpr double kAlturaTitulo = 30; // two lines of the sheet's font

// The pattern every sheet follows: title in row 0 (two lines high), the
// period in row 1 of the movement sheets, the headers, the rows above the
// data frozen. Returns the first data row.
int beginSheet(WorkbookSink& sink, const QString& nome, const QString& titulo, const QString& periodo,
               const QList<Coluna>& colunas)
{
    sink.addSheet(nome);
    for (int c = 0; c < colunas.size(); ++c)
        sink.setColumnWidth(c, colunas[c].largura);
    sink.setRowHeight(0, kAlturaTitulo);
    sink.writeText(0, 0, titulo, CellStyle::Title);
    // Row counter: with a period the headers land on row 2 and the function returns 3, rows 0 to 2
    // frozen; without one they land on row 1 and it returns 2.
    int linha = 1;
    if (!periodo.isEmpty())
        sink.writeText(linha++, 0, periodo, CellStyle::Plain);
    // Only the movement sheets, the ones with a period, right-align the
    // headers of their number columns; the register lists keep theirs plain.
    const bool cabecalhoNumericoADireita = !periodo.isEmpty();
    for (int c = 0; c < colunas.size(); ++c)
        sink.writeText(linha, c, QString::fromUtf8(colunas[c].titulo),
                       colunas[c].numerica && cabecalhoNumericoADireita ? CellStyle::HeaderRight : CellStyle::Header);
    sink.freezeRows(linha + 1);
    return linha + 1;
}

QString tipoMovimento(qint64 tp)
{
    // 0 is an entry; any other value, negative included, is shown as an exit.
    return tp == 0 ? QStringLiteral("Entrada") : QStringLiteral("Saída");
}

double centavos(double valor)
{
    // The value as arredonda returns it for two places, converted back to double for the sink.
    return static_cast<double>(arredonda(valor, 2));
}

// The first seven columns of the composition and receipt sheets: movement,
// direction, entry day, plates, client and service.
QList<Coluna> movementKeyColumns()
{
    return {{"ID Mov", 8.5, true},      {"Tipo Mov", 11, false}, {"Data", 12, true}, {"Placas", 12.4, false},
            {"Cod cliente", 12, true}, {"Cliente", 30, false},  {"Divisao", 20, false}};
}

// Their cells, from seven columns of the row starting at the given one.
void writeMovementKey(WorkbookSink& sink, int linha, const fb::Query& q, int primeira)
{
    // Column c of the sheet takes field primeira + c: with primeira 1, fields 1 to 7 fill columns
    // 0 to 6, as the payment sheet needs.
    sink.writeNumber(linha, 0, q.field(primeira).asFloat(), CellStyle::Id);
    sink.writeText(linha, 1, tipoMovimento(q.field(primeira + 1).asInteger()), CellStyle::Plain);
    // The entry day is written as a date serial only, with the time of day dropped.
    sink.writeNumber(linha, 2, spreadsheetSerial(q.field(primeira + 2).asDateTime().date()), CellStyle::Date);
    sink.writeText(linha, 3, q.field(primeira + 3).asString(), CellStyle::Plain);
    sink.writeNumber(linha, 4, q.field(primeira + 4).asFloat(), CellStyle::Id);
    for (int c = 5; c <= 6; ++c)
        sink.writeText(linha, c, q.field(primeira + c).asString(), CellStyle::Plain);
}

// Reads one statement's rows inside the connection bracket.
template <typename Linha>
void forEachRow(Tdm& dm, const QString& sql, const ReportPeriod* period, Linha linha)
{
    // Every call runs on dm.MySQL1, so calls must follow one another rather than nest; the query
    // is closed before returning, ready for the next sheet.
    fb::Query& q = dm.MySQL1;
    q.setSql(sql);
    // Only statements with a period get its bounds bound; the register lists pass nullptr.
    if (period)
        MovementStatements::bindPeriod(q, *period);
    q.open();
    while (!q.eof()) {
        linha(q);
        q.next();
    }
    q.close();
}

constexpr char kTitulo[] = "Movimento de veículos";

// Sheet "Movimento", one row per movement and service row of the statement.
void writeMovimentoSheet(Tdm& dm, WorkbookSink& sink, const QString& sql, const ReportPeriod& period)
{
    int linha = beginSheet(sink, QStringLiteral("Movimento"), QString::fromUtf8(kTitulo), period.label(),
                           {{"ID Mov", 8.5, true},        {"Tipo Mov", 11, false},
                            {"Data", 12, true},           {"Entrada", 9.14, true},
                            {"Saída", 9.14, true},        {"Perman.", 9.14, true},
                            {"Placas", 13, false},        {"Cod cliente", 12.2, true},
                            {"Cliente", 36, false},       {"CPF/CNPJ", 18, false},
                            {"Divisao", 27, false},       {"Quantidade", 13, true},
                            {"Peso kg", 13, true},        {"Valor", 11, true},
                            {"Multa", 11, true},          {"Valor total", 12, true},
                            {"Descrição da multa", 16, false}, {"Telefone", 16, false},
                            {"Email", 30, false},         {"Endereço do Cliente", 45, false},
                            {"Endereço da Obra", 45, false}});
    // Fields are read by position, not in column order: field 10 goes to Placas in column 6, and
    // field 17, the weight, goes to column 12.
    forEachRow(dm, sql, &period, [&](fb::Query& q) {
        const QDateTime entrada = q.field(2).asDateTime();
        const QDateTime saida = q.field(3).asDateTime();
        const double valor = q.field(9).asFloat();
        const double multa = q.field(15).asFloat();
        sink.writeNumber(linha, 0, q.field(0).asFloat(), CellStyle::Id);
        sink.writeText(linha, 1, tipoMovimento(q.field(1).asInteger()), CellStyle::Plain);
        sink.writeNumber(linha, 2, spreadsheetSerial(entrada.date()), CellStyle::Date);
        // Entry and exit as whole moments, shown as times of day: the stay is
        // then right also for a vehicle that stays past midnight.
        const double serialEntrada = spreadsheetSerial(entrada);
        const double serialSaida = spreadsheetSerial(saida);
        sink.writeNumber(linha, 3, serialEntrada, CellStyle::Time);
        sink.writeNumber(linha, 4, serialSaida, CellStyle::Time);
        // The formula uses 1-based sheet rows while linha is 0-based, so data row 3 gets "=E4-D4",
        // with the cached value given alongside. An entry at 22:00 and an exit at 02:00 the next
        // day differ by 4/24, about 0.1667, because both serials carry the date.
        const QString n = QString::number(linha + 1);
        sink.writeFormula(linha, 5, QStringLiteral("=E") + n + QStringLiteral("-D") + n, serialSaida - serialEntrada,
                          CellStyle::Duration);
        sink.writeText(linha, 6, q.field(10).asString(), CellStyle::Plain);
        sink.writeNumber(linha, 7, q.field(4).asFloat(), CellStyle::Id);
        sink.writeText(linha, 8, q.field(5).asString(), CellStyle::Plain);
        sink.writeText(linha, 9, q.field(6).asString(), CellStyle::Plain);
        sink.writeText(linha, 10, q.field(7).asString(), CellStyle::Plain);
        sink.writeNumber(linha, 11, q.field(8).asFloat(), CellStyle::CubicMetre);
        sink.writeNumber(linha, 12, q.field(17).asFloat(), CellStyle::Kilogram);
        sink.writeNumber(linha, 13, valor, CellStyle::Money);
        sink.writeNumber(linha, 14, multa, CellStyle::Money);
        // The total is value plus fine passed through centavos, written as a number and not as a
        // formula.
        sink.writeNumber(linha, 15, centavos(valor + multa), CellStyle::Money);
        // The fine description is left empty when there is no positive fine.
        if (multa > 0)
            sink.writeText(linha, 16, q.field(16).asString(), CellStyle::Plain);
        sink.writeText(linha, 17, q.field(11).asString(), CellStyle::Plain);
        sink.writeText(linha, 18, q.field(12).asString(), CellStyle::Plain);
        sink.writeText(linha, 19, q.field(13).asString(), CellStyle::Plain);
        sink.writeText(linha, 20, q.field(14).asString(), CellStyle::Plain);
        ++linha;
    });
}

// The first seven key columns, the class and its share of the quantity, as
// each of them starts on a row of MovementStatements::movClassificacao.
void writeClassKey(WorkbookSink& sink, int linha, const fb::Query& q)
{
    // Key columns come from fields 0 to 6; the class is field 7 and its quantity share field 12,
    // so fields 8 to 11 are not read here.
    writeMovementKey(sink, linha, q, 0);
    sink.writeText(linha, 7, q.field(7).asString(), CellStyle::Plain);
    sink.writeNumber(linha, 8, q.field(12).asFloat(), CellStyle::CubicMetre);
}

QList<Coluna> classKeyColumns()
{
    // Nine columns: the seven key ones plus class and quantity; callers append their own.
    return movementKeyColumns() + QList<Coluna>{{"Classificação", 21, false}, {"Quantidade", 14, true}};
}

} // namespace

QString clientListFileName(const QDateTime& now)
{
    // Stamped to the minute, so two exports within the same minute get the same name.
    return QStringLiteral("Cad_clientes_") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".xls");
}

QString vehicleListFileName(const QDateTime& now)
{
    return QStringLiteral("Cad_veiculos_") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".xls");
}

QString periodFilesBaseName(const ReportPeriod& period, const QDateTime& now)
{
    const QString dia = QStringLiteral("yyyyMMdd");
    // The first and last days as yyyyMMdd joined by the letter a, then an underscore and the
    // current time to the minute.
    return QStringLiteral("Durvanel_Mov_") + period.first.toString(dia) + QLatin1Char('a') + period.last.toString(dia)
           + QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString periodWorkbookFileName(const ReportPeriod& period, const QDateTime& now)
{
    // The .xlsx name of the period workbook, built on the shared base name.
    return periodFilesBaseName(period, now) + QStringLiteral(".xlsx");
}

void writeClientList(Tdm& dm, WorkbookSink& sink)
{
    int linha = beginSheet(sink, QStringLiteral("Clientes"), QStringLiteral("Cadastro de Clientes"), QString(),
                           {{"Codigo", 7.8, true},
                            {"Cliente", 40, false},
                            {"Tipo_Cadastro", 16, false},
                            {"CPF_CNPJ", 18, false},
                            {"Telefone", 16, false}});
    // The bracket is taken after the sheet's header is laid out and before the query runs; the
    // transaction is committed after the last row.
    DmBracket bracket(dm);
    forEachRow(dm, MovementStatements::clientes(), nullptr, [&](fb::Query& q) {
        sink.writeNumber(linha, 0, q.field(0).asFloat(), CellStyle::Id);
        sink.writeText(linha, 1, q.field(1).asString(), CellStyle::Plain);
        sink.writeText(linha, 2, q.field(2).asString(), CellStyle::Plain);
        sink.writeText(linha, 3, q.field(3).asString(), CellStyle::Plain);
        sink.writeText(linha, 4, q.field(4).asString(), CellStyle::Plain);
        ++linha;
    });
    dm.tr1.commit();
    sink.close();
}

void writeVehicleList(Tdm& dm, WorkbookSink& sink)
{
    int linha = beginSheet(sink, QStringLiteral("Veiculos"), QStringLiteral("Cadastro de Veículos"), QString(),
                           {{"Cod_Veic", 13, true},
                            {"Placas", 12, false},
                            {"Categoria", 14, false},
                            {"Classificacao", 14, false},
                            {"Cor", 14, false},
                            {"Motorista", 16, false},
                            {"Cod_Cliente", 13, true},
                            {"Cliente", 30, false}});
    DmBracket bracket(dm);
    forEachRow(dm, MovementStatements::veiculos(), nullptr, [&](fb::Query& q) {
        sink.writeNumber(linha, 0, q.field(0).asFloat(), CellStyle::Id);
        for (int c = 1; c <= 5; ++c)
            sink.writeText(linha, c, q.field(c).asString(), CellStyle::Plain);
        // Client columns are read by name and left empty for vehicles whose client id is 0.
        const qint64 cliente = q.fieldByName(QStringLiteral("IDCLIFOR")).asInteger();
        if (cliente != 0) {
            sink.writeNumber(linha, 6, static_cast<double>(cliente), CellStyle::Id);
            sink.writeText(linha, 7, q.fieldByName(QStringLiteral("NMCLIFOR")).asString(), CellStyle::Plain);
        }
        ++linha;
    });
    dm.tr1.commit();
    sink.close();
}

void writePeriodWorkbook(Tdm& dm, WorkbookSink& sink, const ReportPeriod& period, const ClientIds& clients)
{
    const QString titulo = QString::fromUtf8(kTitulo);
    const QString rotulo = period.label();
    // One bracket and one commit cover all three sheets, Movimento, Mov_Classificacao and
    // Mov_FormaPagto, written in that order.
    DmBracket bracket(dm);
    writeMovimentoSheet(dm, sink, MovementStatements::movimento(clients), period);

    int linha = beginSheet(sink, QStringLiteral("Mov_Classificacao"), titulo, rotulo,
                           classKeyColumns() + QList<Coluna>{{"Peso kg", 14, true},
                                                             {"Valor", 12, true},
                                                             {"Multa", 12, true},
                                                             {"Total", 12, true}});
    // Class rows: fields 13 to 15 carry the weight share, value and fine; the total is fine plus
    // value passed through centavos.
    forEachRow(dm, MovementStatements::movClassificacao({}), &period, [&](fb::Query& q) {
        const double valor = q.field(14).asFloat();
        const double multa = q.field(15).asFloat();
        writeClassKey(sink, linha, q);
        sink.writeNumber(linha, 9, q.field(13).asFloat(), CellStyle::KilogramDist);
        sink.writeNumber(linha, 10, valor, CellStyle::Money);
        sink.writeNumber(linha, 11, multa, CellStyle::Money);
        sink.writeNumber(linha, 12, centavos(multa + valor), CellStyle::Money);
        ++linha;
    });

    linha = beginSheet(sink, QStringLiteral("Mov_FormaPagto"), titulo, rotulo,
                       movementKeyColumns() + QList<Coluna>{{"Forma pagto", 21, false}, {"Valor", 14, true}});
    // Payment rows carry the movement key from field 1 onward, so field 0 is not written; the
    // payment form is field 8 and its value field 9.
    forEachRow(dm, MovementStatements::movFormaPagto(), &period, [&](fb::Query& q) {
        writeMovementKey(sink, linha, q, 1);
        sink.writeText(linha, 7, q.field(8).asString(), CellStyle::Plain);
        sink.writeNumber(linha, 8, q.field(9).asFloat(), CellStyle::Money);
        ++linha;
    });
    dm.tr1.commit();
    sink.close();
}

void writeMailedPeriodWorkbook(Tdm& dm, WorkbookSink& sink, const ReportPeriod& period, const ClientIds& clients)
{
    DmBracket bracket(dm);
    // The mailed workbook uses movimentoEnviado for its first sheet and passes the client list to
    // the class statement too; it has no payment sheet.
    writeMovimentoSheet(dm, sink, MovementStatements::movimentoEnviado(clients), period);
    // The export's own composition statement: one row per class row of each
    // movement, whatever its receipts.
    int linha = beginSheet(sink, QStringLiteral("Mov_Classificacao"), QString::fromUtf8(kTitulo), period.label(),
                           classKeyColumns() + QList<Coluna>{{"Valor", 14, true}});
    forEachRow(dm, MovementStatements::movClassificacao(clients), &period, [&](fb::Query& q) {
        writeClassKey(sink, linha, q);
        // Only the value, field 14, follows the class key here: no weight, fine or total.
        sink.writeNumber(linha, 9, q.field(14).asFloat(), CellStyle::Money);
        ++linha;
    });
    dm.tr1.commit();
    sink.close();
}
