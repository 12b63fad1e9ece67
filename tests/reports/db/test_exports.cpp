/*
 * Exports the client register, the vehicle register and the three-sheet period workbook from the
 * report catalogue, then reads each file back through readWorkbook and checks titles, headers,
 * widths, number formats, formulas and which movements appear. The fixture fills the report yard,
 * points the catalogue's documents folder at a temporary folder, records every revealed path in
 * mostrados and every dialog caption in legendas, and answers the parameters dialog with
 * parametros. A test can cancel that dialog by resetting parametros, or narrow it to clients,
 * before calling an export. Yes/no questions and error boxes go through RecordingPrompts, so tests
 * script the answers and read back what was asked.
 */
#include "report_yard.h"
#include "reports/u_freportv2.h"
#include "reports/xlsx_sink.h"
#include "support/brazilian_names.h"
#include "support/recording_prompts.h"
#include "support/test_database.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using nlohmann::json;

namespace {

// A column width as the file stores it: the width asked for and the padding
// both writers add for the cell margins of the default font.
constexpr double kPadding = 0.71;

// The catalogue on the report yard, writing into a folder of the test's own,
// the dialog answered and the file manager watched.
class Exports : public StationTest {
protected:
    void SetUp() override
    {
        // The base fixture may skip the test or fail fatally; the yard and catalogue are only
        // built when it has gone on.
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The yard goes in before the catalogue exists, so the catalogue sees its rows from the
        // start.
        fillReportYard(*db);
        catalogo = std::make_unique<TfReportV2>();
        catalogo->pastaDocumentos = pasta.path();
        // Stands in for the file manager: each path the catalogue would reveal is kept for the
        // tests to compare.
        catalogo->revealFile = [this](const QString& path) { mostrados.append(path); };
        // Stands in for the period dialog: the caption is recorded and parametros is returned as
        // is, so std::nullopt acts as a cancel.
        catalogo->askParameters = [this](QWidget*, const QString& caption) -> std::optional<ReportParameters> {
            legendas.append(caption);
            return parametros;
        };
    }
    void TearDown() override
    {
        // The catalogue is destroyed before the cursor is restored and before the base fixture
        // tears down.
        catalogo.reset();
        restoreDefaultCursor();
        StationTest::TearDown();
    }

    // The one file the export left in the folder.
    QString written(const char* pattern)
    {
        // Lists only regular files matching the wildcard pattern; a second match means a file was
        // written twice or left over from an earlier step.
        const QStringList files = QDir(pasta.path()).entryList({QString::fromUtf8(pattern)}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(QLatin1Char(',')).toStdString();
        // With no match the path is empty, which callers check with ASSERT_FALSE before reading
        // the file.
        return files.isEmpty() ? QString() : QDir(pasta.path()).filePath(files.first());
    }

    // The data row of a movement on a sheet (-1 when absent).
    static int rowOf(const json& sheet, int firstData, double id)
    {
        // Data rows start at firstData: 2 on the registers, after the title and header, and 3 on
        // the period sheets, after the title, period line and header.
        const auto& rows = sheet["rows"];
        for (int r = firstData; r < static_cast<int>(rows.size()); ++r)
            if (rows[r][0]["v"].is_number() && rows[r][0]["v"].get<double>() == id)
                return r;
        return -1;
    }
    static int countOf(const json& sheet, int firstData, double id)
    {
        int n = 0;
        const auto& rows = sheet["rows"];
        for (int r = firstData; r < static_cast<int>(rows.size()); ++r)
            if (rows[r][0]["v"].is_number() && rows[r][0]["v"].get<double>() == id)
                ++n;
        return n;
    }

    QTemporaryDir pasta;
    std::unique_ptr<TfReportV2> catalogo;
    QStringList mostrados;
    QStringList legendas;
    // By default the dialog is confirmed for the yard's three days with an empty client list.
    std::optional<ReportParameters> parametros = ReportParameters{reportYardPeriod(), {}};
    RecordingPrompts prompts;
};

TEST_F(Exports, ClientListReadBackByXlrd)
{
    catalogo->repXLSCLI001();
    const QString path = written("Cad_clientes_*.xls");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(catalogo->messageLine()->text(),
              QStringLiteral("Arquivo ") + QDir::toNativeSeparators(path) + QStringLiteral(" criado com sucesso."));
    EXPECT_EQ(catalogo->messageLine()->color(), MessageLine::successColor());
    EXPECT_EQ(mostrados, QStringList{QDir::toNativeSeparators(path)});

    const json book = readWorkbook(path);
    const json* sheet = sheetNamed(book, "Clientes");
    ASSERT_TRUE(sheet);
    // Two frozen rows: the title and the header stay in view while scrolling.
    EXPECT_EQ((*sheet)["frozen"], 2);
    EXPECT_FALSE((*sheet)["grid"].get<bool>());
    const auto& rows = (*sheet)["rows"];
    EXPECT_EQ(rows[0][0]["v"], "Cadastro de Clientes");
    EXPECT_EQ(rows[0][0]["font"][0], "Calibri");
    EXPECT_EQ(rows[0][0]["font"][1], 18);
    EXPECT_TRUE(rows[0][0]["font"][2].get<bool>());
    // The title font is read back as name, size, bold and colour, in that order.
    EXPECT_EQ(rows[0][0]["font"][3], json::array({0, 0, 128})); // navy
    EXPECT_EQ((*sheet)["heights"]["0"], 30);
    const char* headers[] = {"Codigo", "Cliente", "Tipo_Cadastro", "CPF_CNPJ", "Telefone"};
    const double widths[] = {7.8, 40, 16, 18, 16};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(rows[1][c]["v"], headers[c]);
        EXPECT_EQ(rows[1][c]["align"], 0) << c; // general: the register lists align no header
        // Each stored width is the width asked for plus kPadding; for the code column, 7.8 + 0.71
        // = 8.51, within 0.1.
        EXPECT_NEAR((*sheet)["widths"][c].get<double>(), widths[c] + kPadding, 0.1) << c;
    }
    // Six active clients by name; the inactive one is left out.
    ASSERT_EQ(rows.size(), 2u + 6u);
    EXPECT_EQ(rows[2][1]["v"], "Caçambas São Jorge Transportes Ltda");
    // The code is padded to six digits and followed by a literal space.
    EXPECT_EQ(rows[2][0]["f"], "000000\" \"");
    EXPECT_EQ(rows[2][1]["font"][0], "Calibri");
    EXPECT_EQ(rows[2][1]["font"][1], 11);
    bool joao = false;
    // The client with code 2 is found by scanning, since rows come by name and not by code.
    for (size_t r = 2; r < rows.size(); ++r) {
        if (rows[r][0]["v"] == 2) {
            joao = true;
            EXPECT_EQ(rows[r][2]["v"], "PF");
            EXPECT_EQ(rows[r][3]["v"], "529.982.247-25");
            EXPECT_EQ(rows[r][4]["v"], "(19) 99876-5432"); // the phone with the lower key of two
        }
    }
    EXPECT_TRUE(joao);
}

// The clients come by name as a Brazilian reads it, blind to case and
// accents.
TEST_F(Exports, ClientListByNameAsItIsRead)
{
    storeClientNames(*db);
    catalogo->repXLSCLI001();
    const QString path = written("Cad_clientes_*.xls");
    ASSERT_FALSE(path.isEmpty());
    const json book = readWorkbook(path);
    const json* sheet = sheetNamed(book, "Clientes");
    ASSERT_TRUE(sheet);
    const auto& rows = (*sheet)["rows"];
    QStringList names;
    for (size_t r = 2; r < rows.size(); ++r)
        names.append(QString::fromStdString(rows[r][1]["v"].get<std::string>()));
    // The exported order must match the expected Brazilian ordering of the names stored just
    // before.
    EXPECT_EQ(inOrder(names), inOrder(namesInBrazilianOrder()));
}

// The success message names the file by its whole path, and the window
// shows all of it.
TEST_F(Exports, SuccessMessageShowsTheWholePath)
{
    // The window has to be shown for the label's visibility and geometry to mean anything.
    catalogo->show();
    catalogo->repXLSCLI001();
    const QString path = written("Cad_clientes_*.xls");
    ASSERT_FALSE(path.isEmpty());
    QLabel* linha = catalogo->messageLine()->label();
    ASSERT_TRUE(linha->isVisible());
    EXPECT_TRUE(linha->text().contains(QDir::toNativeSeparators(path)));
    // Activating the layout settles the label's geometry before it is measured.
    catalogo->layout()->activate();
    const QRect area = linha->contentsRect();
    // The space the wrapped text needs, measured with the label's own font inside its contents
    // rectangle.
    const QRect needed = linha->fontMetrics().boundingRect(area, Qt::TextWordWrap, linha->text());
    EXPECT_TRUE(area.contains(needed)) << "shown in " << area.width() << "x" << area.height() << ", needs "
                                       << needed.width() << "x" << needed.height();
}

TEST_F(Exports, ClientWithoutPhonesHasAnEmptyPhoneCell)
{
    // Client 3 loses all its phones; its row must still be exported, with the phone cell empty.
    db->exec(QStringLiteral("DELETE FROM CLIFOR_FONE WHERE ID_CLIFOR = 3"));
    catalogo->repXLSCLI001();
    const json book = readWorkbook(written("Cad_clientes_*.xls"));
    const json* sheet = sheetNamed(book, "Clientes");
    ASSERT_TRUE(sheet);
    const int r = rowOf(*sheet, 2, 3);
    ASSERT_GE(r, 0);
    const auto& phone = (*sheet)["rows"][r][4]["v"];
    // The reader may give an empty cell as null or as an empty string; both are accepted.
    EXPECT_TRUE(phone.is_null() || phone == "");
}

TEST_F(Exports, VehicleListAsksFirstAndLeavesClientlessVehiclesEmpty)
{
    // A no to the confirmation must leave the folder empty.
    prompts.answerYesNo(false);
    catalogo->repXLSVEI001();
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(prompts.questions[0].title, QStringLiteral("GERAR ARQUIVO"));
    EXPECT_EQ(prompts.questions[0].text, QStringLiteral("Confirma a geração do arquivo XLS?"));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());

    // Vehicle 6 loses its client link and vehicle 4 its class, to test both cases in one export.
    db->exec(QStringLiteral("DELETE FROM VEICULOCLI_CLIFOR WHERE ID_VEICULOCLI = 6"));
    db->exec(QStringLiteral("UPDATE VEICULOCLI SET ID_VEICULOCLI_CLASS = NULL WHERE ID_VEICULOCLI = 4"));
    prompts.answerYesNo(true);
    catalogo->repXLSVEI001();
    const json book = readWorkbook(written("Cad_veiculos_*.xls"));
    const json* sheet = sheetNamed(book, "Veiculos");
    ASSERT_TRUE(sheet);
    EXPECT_EQ((*sheet)["rows"][1][6]["v"], "Cod_Cliente");
    for (int c : {0, 6})
        EXPECT_EQ((*sheet)["rows"][1][c]["align"], 0) << c;
    EXPECT_EQ((*sheet)["rows"][0][0]["v"], "Cadastro de Veículos");
    EXPECT_EQ(rowOf(*sheet, 2, 4), -1); // no class: not listed
    EXPECT_EQ(rowOf(*sheet, 2, 7), -1); // inactive
    const int semCliente = rowOf(*sheet, 2, 6);
    ASSERT_GE(semCliente, 0);
    const auto& row = (*sheet)["rows"][semCliente];
    EXPECT_EQ(row[1]["v"], "RST-3C45");
    for (int c : {6, 7})
        EXPECT_TRUE(c >= static_cast<int>(row.size()) || row[c]["v"].is_null() || row[c]["v"] == "") << c;
    const int comDois = rowOf(*sheet, 2, 5); // two clients: the first link's
    ASSERT_GE(comDois, 0);
    EXPECT_EQ((*sheet)["rows"][comDois][6]["v"], 5);
    EXPECT_EQ((*sheet)["rows"][comDois][7]["v"], "Caçambas São Jorge Transportes Ltda");
}

TEST_F(Exports, PeriodWorkbookReadBackByOpenpyxl)
{
    catalogo->repXLSMOV001();
    // The period dialog is asked exactly once, with this caption.
    EXPECT_EQ(legendas, QStringList{QStringLiteral("EXPORTAR MOVIMENTO DO PERÍODO")});
    // The name carries the period as two yyyyMMdd dates and, after them, a part that varies with
    // the moment of the export.
    const QString path = written("Durvanel_Mov_20250310a20250312_*.xlsx");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(mostrados.size(), 1);
    const json book = readWorkbook(path);
    // The three sheets share their three header rows, checked in the loop below.
    ASSERT_EQ(book["sheets"].size(), 3u);
    EXPECT_EQ(book["sheets"][0]["name"], "Movimento");
    EXPECT_EQ(book["sheets"][1]["name"], "Mov_Classificacao");
    EXPECT_EQ(book["sheets"][2]["name"], "Mov_FormaPagto");
    for (const auto& sheet : book["sheets"]) {
        EXPECT_EQ(sheet["frozen"], 3);
        EXPECT_FALSE(sheet["grid"].get<bool>());
        EXPECT_EQ(sheet["rows"][0][0]["v"], "Movimento de veículos");
        EXPECT_EQ(sheet["rows"][1][0]["v"], "Período: 10/03/2025 a 12/03/2025");
        EXPECT_EQ(sheet["rows"][2][0]["v"], "ID Mov");
        // Only the id header is right-aligned; the next header keeps general alignment, read back
        // as null or "general".
        EXPECT_EQ(sheet["rows"][2][0]["align"], "right");
        EXPECT_TRUE(sheet["rows"][2][1]["align"].is_null() || sheet["rows"][2][1]["align"] == "general");
    }

    const json& mov = book["sheets"][0];
    const char* headers[] = {"ID Mov", "Tipo Mov", "Data", "Entrada", "Saída", "Perman.", "Placas",
                             "Cod cliente", "Cliente", "CPF/CNPJ", "Divisao", "Quantidade", "Peso kg", "Valor",
                             "Multa", "Valor total", "Descrição da multa", "Telefone", "Email",
                             "Endereço do Cliente", "Endereço da Obra"};
    const double widths[] = {8.5, 11, 12, 9.14, 9.14, 9.14, 13, 12.2, 36, 18, 27, 13, 13, 11, 11, 12, 16, 16, 30, 45, 45};
    for (int c = 0; c < 21; ++c) {
        EXPECT_EQ(mov["rows"][2][c]["v"], headers[c]) << c;
        EXPECT_NEAR(mov["widths"][c].get<double>(), widths[c] + kPadding, 0.1) << c;
    }
    // Finished, valid movements only: the yard's and the deleted one are absent.
    EXPECT_EQ(mov["rows"].size(), 3u + 3u);
    EXPECT_EQ(rowOf(mov, 3, 9004), -1);
    EXPECT_EQ(rowOf(mov, 3, 9005), -1);

    // The first data row holds =E4-D4.
    EXPECT_EQ(mov["rows"][3][5]["formula"], "=E4-D4");

    // Across midnight the stay is 1:15, not a negative time.
    const int noite = rowOf(mov, 3, 9002);
    ASSERT_GE(noite, 0);
    const auto& n = mov["rows"][noite];
    // The formula follows the row: a zero-based index r gives sheet row r + 1.
    EXPECT_EQ(n[5]["formula"], "=E" + std::to_string(noite + 1) + "-D" + std::to_string(noite + 1));
    // From 23:30 to 00:45 next day is 75 minutes, which is 75/1440 of a day in spreadsheet time.
    EXPECT_NEAR(n[5]["v"].get<double>(), 75.0 / 1440.0, 1e-6);
    EXPECT_EQ(n[3]["f"], "hh:mm\" \"");
    // The stay counts whole hours: a weekend is not read modulo a day.
    EXPECT_EQ(n[5]["f"], "[hh]:mm\" \"");
    // Whole moments in both cells, shown as times of day.
    EXPECT_NEAR(n[3]["v"].get<double>(), 45726 + 23.5 / 24, 1e-6);
    // The exit falls on the next serial day, at 0.75 hours past midnight.
    EXPECT_NEAR(n[4]["v"].get<double>(), 45727 + 0.75 / 24, 1e-6);
    EXPECT_NEAR(n[2]["v"].get<double>(), 45726, 1e-9);
    EXPECT_EQ(n[2]["f"], "dd/mm/yyyy\" \"");
    EXPECT_EQ(n[14]["v"], 180);
    // The total is the value 450 plus the fine 180, giving 630.
    EXPECT_EQ(n[15]["v"], 630);
    EXPECT_EQ(n[16]["v"], "Gesso");
    EXPECT_EQ(n[15]["f"], "#,##0.00\" \"");

    const int primeiro = rowOf(mov, 3, 9001);
    ASSERT_GE(primeiro, 0);
    const auto& p = mov["rows"][primeiro];
    EXPECT_EQ(p[1]["v"], "Entrada");
    EXPECT_EQ(p[0]["f"], "000000\" \"");
    EXPECT_EQ(p[11]["v"], 10);
    EXPECT_EQ(p[11]["f"], "#,##0.000\" \"");
    EXPECT_EQ(p[12]["v"], 12000);
    EXPECT_EQ(p[12]["f"], "#,##0\" \"");
    EXPECT_TRUE(p[16]["v"].is_null()); // a fine of 0 leaves its description out
    EXPECT_EQ(p[17]["v"], "(19) 3254-8800");
    EXPECT_EQ(p[18]["v"], "obras@horizonteazul.demo.vort");
    EXPECT_EQ(p[19]["v"], "Avenida Norte-Sul, 3100 - Cambuí - CEP 13025-320 - Campinas/SP");
    EXPECT_EQ(p[20]["v"], "Rua Barão de Jaguara, 1100 - Campinas/SP");

    const int saida = rowOf(mov, 3, 9003);
    ASSERT_GE(saida, 0);
    EXPECT_EQ(mov["rows"][saida][1]["v"], "Saída");
    // An exit's quantity and weight are shown negative.
    EXPECT_EQ(mov["rows"][saida][11]["v"], -6);
    EXPECT_EQ(mov["rows"][saida][12]["v"], -6400);

    const json& cls = book["sheets"][1];
    // The 60 % and 40 % composition gives two rows for 9001.
    EXPECT_EQ(countOf(cls, 3, 9001), 2); // 60/40
    EXPECT_EQ(cls["rows"][2][9]["v"], "Peso kg");
    EXPECT_EQ(countOf(cls, 3, 9004), 0);
    double soma = 0;
    for (size_t r = 3; r < cls["rows"].size(); ++r)
        if (cls["rows"][r][0]["v"] == 9001) {
            soma += cls["rows"][r][8]["v"].get<double>();
            EXPECT_EQ(cls["rows"][r][9]["f"], "#,##0.0\" \"");
        }
    // The class quantities add back to the movement's 10 m3: 6 + 4.
    EXPECT_NEAR(soma, 10, 1e-9);

    const json& pag = book["sheets"][2];
    // The payment sheet lists receipts of movements still in the yard, unlike the movement sheet.
    EXPECT_EQ(countOf(pag, 3, 9004), 1); // still in the yard, its receipt listed
    EXPECT_EQ(countOf(pag, 3, 9005), 0); // deleted
    EXPECT_EQ(countOf(pag, 3, 9001), 3); // two receipts and the change, in that order
    // The change is the third row of 9001, after its two receipts.
    const int troco = rowOf(pag, 3, 9001) + 2;
    EXPECT_EQ(pag["rows"][troco][7]["v"], "Troco");
    // The receipts total 200 + 250 = 450 against 380, so the change is 70, shown negative.
    EXPECT_EQ(pag["rows"][troco][8]["v"], -70);
    EXPECT_EQ(countOf(pag, 3, 9006), 2); // 10.00 + 1.12 for 11.12: no change
}

// The change row is chosen and computed in cents, whatever binary floating
// point makes of the sums.
TEST_F(Exports, ChangeIsChosenAndRoundedInCents)
{
    // Each case replaces the receipts of movement 9006 and checks whether a change row follows
    // them, and its amount.
    const struct {
        const char* name;
        std::vector<double> receipts; // for a service of 11.12
        std::optional<double> change;
    } cases[] = {
        {"exact in two parts", {10, 1.12}, std::nullopt},
        {"exact in three parts", {0.1, 0.2, 10.82}, std::nullopt},
        {"one cent over", {10, 1.13}, -0.01},
        {"one cent over in halves", {5.56, 5.57}, -0.01},
        {"one note", {20}, -8.88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier case's receipts go first, so each case starts from none.
        db->exec(QStringLiteral("DELETE FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = 9006"));
        for (double r : c.receipts)
            db->exec(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) "
                                    "VALUES (9006, 1, %1)")
                         .arg(r, 0, 'f', 2));
        catalogo->repXLSMOV001();
        const QString path = written("Durvanel_Mov_*.xlsx");
        ASSERT_FALSE(path.isEmpty());
        const json book = readWorkbook(path);
        // Removing the workbook leaves the folder empty, so the next case's written() finds
        // exactly one file.
        QFile::remove(path);
        const json* pag = sheetNamed(book, "Mov_FormaPagto");
        ASSERT_TRUE(pag);
        const int first = rowOf(*pag, 3, 9006);
        ASSERT_GE(first, 0);
        const int rows = countOf(*pag, 3, 9006);
        // One row per receipt, plus one only when there is change; 0.1 + 0.2 + 10.82 sums to 11.12
        // in cents and gives none.
        ASSERT_EQ(rows, static_cast<int>(c.receipts.size()) + (c.change ? 1 : 0));
        if (!c.change)
            continue;
        const auto& troco = (*pag)["rows"][first + rows - 1];
        EXPECT_EQ(troco[7]["v"], "Troco");
        // For a 20.00 note against 11.12 the change is 8.88, shown as -8.88.
        EXPECT_DOUBLE_EQ(troco[8]["v"].get<double>(), *c.change);
    }
}

// "Endereço do Cliente" keeps the parts of the address that exist.
TEST_F(Exports, ClientAddressKeepsThePartsThatExist)
{
    // Client 4 loses its CEP, client 5's city points at no city, and client 6 loses street and
    // number; the other parts of each address remain.
    db->exec(QStringLiteral("UPDATE CLIFOR_ENDERECO SET DS_CEP = NULL WHERE ID_CLIFOR = 4"));
    db->exec(QStringLiteral("UPDATE CLIFOR_ENDERECO SET ID_CIDADE = 9999999 WHERE ID_CLIFOR = 5"));
    db->exec(QStringLiteral("UPDATE CLIFOR_ENDERECO SET DS_LOGRADOURO = NULL, DS_NRO = NULL WHERE ID_CLIFOR = 6"));
    catalogo->repXLSMOV001();
    const json book = readWorkbook(written("Durvanel_Mov_*.xlsx"));
    const json* mov = sheetNamed(book, "Movimento");
    ASSERT_TRUE(mov);
    const struct {
        double movement;
        const char* address;
    } cases[] = {
        {9001, "Avenida Norte-Sul, 3100 - Cambuí - Campinas/SP"},
        {9002, "Rua João Pessoa, 77 - Vila São João - CEP 13184-010"},
        {9003, "Centro - CEP 13270-000 - Valinhos/SP"},
    };
    for (const auto& c : cases) {
        const int r = rowOf(*mov, 3, c.movement);
        ASSERT_GE(r, 0) << c.movement;
        EXPECT_EQ((*mov)["rows"][r][19]["v"], c.address) << c.movement;
    }
}

TEST_F(Exports, ClientFilterRestrictsTheFirstSheetOnly)
{
    // The filter keeps only client 4, whose one movement is 9001.
    parametros = ReportParameters{reportYardPeriod(), {4}};
    catalogo->repXLSMOV001();
    const json book = readWorkbook(written("Durvanel_Mov_*.xlsx"));
    ASSERT_EQ(book["sheets"].size(), 3u);
    const json& mov = book["sheets"][0];
    EXPECT_EQ(mov["rows"].size(), 3u + 1u);
    EXPECT_EQ(mov["rows"][3][0]["v"], 9001);
    // The composition and payment sheets still list other clients' movements under the filter.
    EXPECT_EQ(countOf(book["sheets"][1], 3, 9002), 1);
    EXPECT_EQ(countOf(book["sheets"][1], 3, 9003), 1);
    EXPECT_EQ(countOf(book["sheets"][2], 3, 9002), 1);
}

TEST_F(Exports, CancelledDialogWritesNothing)
{
    // An empty optional makes the dialog look cancelled.
    parametros.reset();
    catalogo->repXLSMOV001();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(mostrados.isEmpty());
}

TEST_F(Exports, FailedExportsShowTheCatalogueMessageAndNoSuccess)
{
    // A folder that cannot be written to: every export fails to write its file.
    catalogo->pastaDocumentos = pasta.filePath(QStringLiteral("nao/existe"));
    // The message is compared whole, with its carriage returns.
    const QString mensagem = QStringLiteral("Erro ao criar o arquivo Excel. \r\rCaso persista o problema, por favor "
                                            "contate o administrador.");
    // The vehicle list asks for confirmation first; yes lets it get as far as writing.
    prompts.answerYesNo(true);
    for (const auto& exporta : {&TfReportV2::repXLSCLI001, &TfReportV2::repXLSVEI001, &TfReportV2::repXLSMOV001}) {
        prompts.errors.clear();
        (catalogo.get()->*exporta)();
        EXPECT_EQ(prompts.errors, QStringList{mensagem});
        // After a failure the success line must not be shown, whatever an earlier export left.
        EXPECT_FALSE(catalogo->messageLine()->isShown());
    }
    EXPECT_TRUE(mostrados.isEmpty());
}

} // namespace
