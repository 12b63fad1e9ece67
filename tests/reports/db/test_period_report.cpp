#include "report_yard.h"
#include "reports/period_report.h"
#include "reports/period_report_painter.h"
#include "reports/u_freportv2.h"
#include "support/brazilian_names.h"
#include "support/pdf_words.h"
#include "support/recording_prompts.h"
#include "support/screenshots.h"
#include "support/test_database.h"
#include "ui/hourglass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class PeriodReport : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fillReportYard(*db);
    }
    void TearDown() override
    {
        restoreDefaultCursor();
        StationTest::TearDown();
    }

    // The report of a period written to PDF, as pdftotext reads it, lines
    // with their runs of blanks made one.
    QString reportText(const ReportPeriod& period, const ClientIds& clients = {})
    {
        TfReportV2 catalogo;
        const QString path = pasta.filePath(QStringLiteral("rel.pdf"));
        EXPECT_TRUE(catalogo.criarep1pdf(clients, path, period));
        return pdfText(path).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    // The lines of one section, between its title and the next one's.
    static QStringList section(const QString& text, const QString& title, const QString& next)
    {
        const int from = text.indexOf(title + QLatin1Char('\n'));
        const int to = next.isEmpty() ? text.size() : text.indexOf(next + QLatin1Char('\n'), from + 1);
        if (from < 0 || to < 0)
            return {};
        return text.mid(from, to - from).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static bool hasLine(const QStringList& lines, const QString& line)
    {
        for (const QString& l : lines)
            if (l.trimmed() == line)
                return true;
        return false;
    }

    QTemporaryDir pasta;
    RecordingPrompts prompts;
};

const QString kClientes = QStringLiteral("Resumo - Clientes");
const QString kDivisoes = QStringLiteral("Resumo - Divisões");
const QString kComposicao = QStringLiteral("Resumo - Composição");
const QString kClienteDivisao = QStringLiteral("Cliente/Divisão");
const QString kClienteClasse = QStringLiteral("Cliente/Classificação");

TEST_F(PeriodReport, FiveSummariesOnTheFirstPage)
{
    const QString text = reportText(reportYardPeriod());
    EXPECT_TRUE(text.contains(QStringLiteral("Vort Demo Gestão de Resíduos Ltda"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Relatório de Movimentações")));
    EXPECT_TRUE(text.contains(QStringLiteral("Período: 10/03/2025 a 12/03/2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Quantidade Peso kg Valor")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1")));
    int antes = -1;
    for (const QString& titulo : {kClientes, kDivisoes, kComposicao, kClienteDivisao, kClienteClasse}) {
        const int onde = text.indexOf(titulo + QLatin1Char('\n'));
        EXPECT_GT(onde, antes) << titulo.toStdString();
        antes = onde;
    }

    // Section 1: the three finished, valid movements' clients; the yard's and
    // the deleted one count nowhere. Weights read as on the screen ("12.000").
    const QStringList clientes = section(text, kClientes, kDivisoes);
    EXPECT_TRUE(hasLine(clientes, QStringLiteral("Construtora Horizonte Azul Ltda 45.321.987/0001-84 10,000 12.000 380,00")))
        << clientes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hasLine(clientes, QStringLiteral("Total 24,000 27.400 1.150,00")));
    EXPECT_FALSE(text.contains(QStringLiteral("João Antônio")));
    EXPECT_FALSE(text.contains(QStringLiteral("Maria da Conceição")));

    // Section 3: 60/40 split, and the exit raises the class's quantity.
    const QStringList composicao = section(text, kComposicao, kClienteDivisao);
    EXPECT_TRUE(hasLine(composicao, QStringLiteral("Classe A - Entulho 20,000 22.600 998,00")))
        << composicao.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hasLine(composicao, QStringLiteral("Classe B - Madeira 4,000 4.800 152,00")));

    // Section 5: the exit lowers its client's class quantity; 9001 split 0.6/0.4.
    const QStringList classes = section(text, kClienteClasse, QString());
    EXPECT_TRUE(hasLine(classes, QStringLiteral("Classe A - Entulho 6,000 7.200 228,00")))
        << classes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hasLine(classes, QStringLiteral("Classe B - Madeira 4,000 4.800 152,00")));
    EXPECT_TRUE(hasLine(classes, QStringLiteral("Classe A - Entulho -6,000 -6.400 320,00")));
    EXPECT_TRUE(hasLine(classes, QStringLiteral("Reformas & Cia Materiais de Construção Ltda -6,000 -6.400 320,00")));
}

TEST_F(PeriodReport, OneDayPeriodAndAClientFilter)
{
    const QString text = reportText({QDate(2025, 3, 11), QDate(2025, 3, 11)});
    EXPECT_TRUE(text.contains(QStringLiteral("Período: 11/03/2025 a 11/03/2025")));
    EXPECT_TRUE(text.contains(QStringLiteral("Reformas & Cia")));
    EXPECT_FALSE(text.contains(QStringLiteral("Construtora Horizonte Azul")));

    const QString filtrado = reportText(reportYardPeriod(), {4, 5, 4});
    const QStringList clientes = section(filtrado, kClientes, kDivisoes);
    EXPECT_TRUE(hasLine(clientes, QStringLiteral("Total 18,000 21.000 830,00")))
        << clientes.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(filtrado.contains(QStringLiteral("Reformas & Cia")));
    EXPECT_FALSE(section(filtrado, kDivisoes, kComposicao).join(QLatin1Char('|')).contains(QStringLiteral("toco")));
}

TEST_F(PeriodReport, DataSetsSplitAndSign)
{
    const PeriodReportData data = loadPeriodReport(*dm, reportYardPeriod(), {});
    ASSERT_EQ(data.clientes.size(), 3);
    ASSERT_EQ(data.composicao.size(), 2);
    EXPECT_DOUBLE_EQ(data.composicao[0].quantidade, 20);
    ASSERT_EQ(data.clienteDivisao.size(), 3);
    EXPECT_EQ(data.clienteDivisao[0].nome, QStringLiteral("Caçambas São Jorge Transportes Ltda"));
    ASSERT_EQ(data.clienteClassificacao.size(), 3);
    const ReportGroup& horizonte = data.clienteClassificacao[1];
    EXPECT_EQ(horizonte.linhas.size(), 2);
    EXPECT_DOUBLE_EQ(horizonte.quantidade, 10);
    EXPECT_DOUBLE_EQ(data.clienteClassificacao[2].quantidade, -6);
    EXPECT_DOUBLE_EQ(data.clienteDivisao[2].quantidade, 6); // section 4 is unsigned
}

TEST_F(PeriodReport, PreviewShowsTheLoadedReport)
{
    TfReportV2 catalogo;
    QStringList legendas;
    catalogo.askParameters = [&](QWidget*, const QString& caption) -> std::optional<ReportParameters> {
        legendas.append(caption);
        return ReportParameters{reportYardPeriod(), {}};
    };
    std::optional<PeriodReportData> mostrado;
    catalogo.showPreview = [&](const PeriodReportData& data) { mostrado = data; };
    catalogo.grid1->clearSelection();
    catalogo.grid1->topLevelItem(3)->setSelected(true);
    catalogo.btn_ProcessaClick();
    EXPECT_EQ(legendas, QStringList{QStringLiteral("GERAR RELATÓRIO - MOVIMENTO DO PERÍODO")});
    ASSERT_TRUE(mostrado.has_value());
    EXPECT_EQ(mostrado->periodo, QStringLiteral("Período: 10/03/2025 a 12/03/2025"));
    EXPECT_EQ(mostrado->firma, QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
}

// The names of every section, as pdftotext reads them from the paper: a
// line's text before its three numbers ("Total" left out).
QStringList namesOf(const QStringList& lines)
{
    static const QRegularExpression linha(QStringLiteral("^\\s*(.*\\S)( -?[0-9][0-9.,]*){3}\\s*$"));
    QStringList nomes;
    for (const QString& l : lines) {
        const QRegularExpressionMatch m = linha.match(l);
        if (m.hasMatch() && m.captured(1) != QStringLiteral("Total"))
            nomes.append(m.captured(1));
    }
    return nomes;
}

// Every name the report sorts (clients, services, load classes, and the
// services and classes inside a client's group) comes as a Brazilian reads
// it, and the clients as the client workbook lists them. Client, service
// and class i carry the i-th name; the first client also brings every
// service and class, so its groups hold all the names.
TEST_F(PeriodReport, EveryNameInTheOrderABrazilianReadsIt)
{
    storeClientNames(*db);
    storeNames(*db, QStringLiteral("INSERT INTO SERVICOCARGA (ID_SERVICOCARGA, NM_SERVICOCARGA, OP_STATUS) "
                                   "VALUES (%1, %2, 1)"),
               101);
    storeNames(*db,
               QStringLiteral("INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS) VALUES (%1, %2, 1)"),
               101);
    const QStringList porCodigo = namesByCharacterCode();
    int mov = 9100;
    const auto movimento = [&](int cliente, int servicoEClasse) {
        ++mov;
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_MOVTOCAR_L, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, "
                                "DT_ENTRADA, DT_SAIDA, QT_PESO_LIQUIDO, OP_STATUSMOV, OP_STATUS) VALUES (%1, 0, %2, 1, "
                                "'2025-04-01 08:00:00', '2025-04-01 08:30:00', 100, 1, 1)")
                     .arg(mov)
                     .arg(cliente));
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, "
                                "VL_MOVTO) VALUES (%1, %2, 1, 1, 10)")
                     .arg(mov)
                     .arg(servicoEClasse));
        db->exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) "
                                "VALUES (%1, %2, 1)")
                     .arg(mov)
                     .arg(servicoEClasse));
    };
    for (int i = 0; i < porCodigo.size(); ++i)
        movimento(101 + i, 101 + i);
    for (int i = 1; i < porCodigo.size(); ++i)
        movimento(101, 101 + i);

    const QStringList lidos = namesInBrazilianOrder();
    // Sections 4 and 5: the first client's group with every name, then each
    // other client's group with its own.
    QStringList grupos;
    for (const QString& n : lidos) {
        if (n == porCodigo.first())
            grupos << n << lidos;
        else
            grupos << n << n;
    }
    const ReportPeriod abril{QDate(2025, 4, 1), QDate(2025, 4, 1)};
    const QString text = reportText(abril);
    const QStringList clientes = namesOf(section(text, kClientes, kDivisoes));
    EXPECT_EQ(inOrder(clientes), inOrder(lidos)) << text.toStdString();
    EXPECT_EQ(inOrder(namesOf(section(text, kDivisoes, kComposicao))), inOrder(lidos));
    EXPECT_EQ(inOrder(namesOf(section(text, kComposicao, kClienteDivisao))), inOrder(lidos));
    EXPECT_EQ(inOrder(namesOf(section(text, kClienteDivisao, kClienteClasse))), inOrder(grupos));
    EXPECT_EQ(inOrder(namesOf(section(text, kClienteClasse, QString()))), inOrder(grupos));

    // The client workbook of the same database lists them alike.
    TfReportV2 catalogo;
    catalogo.pastaDocumentos = pasta.path();
    catalogo.revealFile = [](const QString&) {};
    catalogo.repXLSCLI001();
    const QStringList livros = QDir(pasta.path()).entryList({QStringLiteral("Cad_clientes_*.xls")}, QDir::Files);
    ASSERT_EQ(livros.size(), 1);
    const nlohmann::json book = readWorkbook(QDir(pasta.path()).filePath(livros.first()));
    const nlohmann::json* sheet = sheetNamed(book, "Clientes");
    ASSERT_TRUE(sheet);
    QStringList noLivro;
    for (size_t r = 2; r < (*sheet)["rows"].size(); ++r)
        noLivro.append(QString::fromStdString((*sheet)["rows"][r][1]["v"].get<std::string>()));
    EXPECT_EQ(inOrder(clientes), inOrder(noLivro));

    // With a filter of two clients, "Zélia" (the lower id) after "Ângela".
    const int angela = 101 + static_cast<int>(porCodigo.indexOf(QStringLiteral("Ângela")));
    const int zelia = 101 + static_cast<int>(porCodigo.indexOf(QStringLiteral("Zélia")));
    const QString filtrado = reportText(abril, {zelia, angela});
    EXPECT_EQ(inOrder(namesOf(section(filtrado, kClientes, kDivisoes))),
              inOrder({QStringLiteral("Ângela"), QStringLiteral("Zélia")}));
}

TEST_F(PeriodReport, PdfReportsWhetherItWasWritten)
{
    TfReportV2 catalogo;
    EXPECT_FALSE(catalogo.criarep1pdf({}, pasta.filePath(QStringLiteral("nao/existe/rel.pdf")), reportYardPeriod()));
}

// A name wider than its column ends in "…" inside it, on the paper and in
// the PDF's text alike; the CNPJ and the numbers beside it stay whole, and
// no word of a line runs under the next one.
TEST(PeriodReportPaper, LongNamesEndInAnEllipsisInsideTheirColumn)
{
    const QString cliente = QStringLiteral("Áurea & Filhos Comércio de Materiais Recicláveis de Entulhos");
    const QString servico = QStringLiteral("Caçamba estacionária de 5 m³ para entulho misto e gesso seco");
    const QString cnpj = QStringLiteral("88.877.766/0001-08");
    PeriodReportData data;
    data.firma = QStringLiteral("Vort Demo Gestão de Resíduos Ltda");
    data.periodo = QStringLiteral("Período: 01/04/2025 a 01/04/2025");
    data.clientes = {{cliente, cnpj, 123456.789, 9876543, 1234567.89}};
    data.divisoes = {{servico, QString(), 123456.789, 9876543, 1234567.89}};
    // The group line is bold and its column wider: a longer name.
    const QString grupo = cliente + QStringLiteral(" e Transportes Rodoviários Ltda");
    data.clienteDivisao = {{grupo, 123456.789, 9876543, 1234567.89, data.divisoes}};
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("nomes.pdf"));
    ASSERT_TRUE(writePeriodReportPdf(pdf, data));

    const QString text = pdfText(pdf).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    const QString numeros = QStringLiteral(" 123.456,789 9.876.543 1.234.567,89");
    const auto cortado = [&](const QString& nome, const QString& resto) {
        static const QRegularExpression reticencias(QStringLiteral("^\\s*(.+)…(.*)$"));
        for (const QString& l : text.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = reticencias.match(l);
            if (m.hasMatch() && m.captured(2) == resto && nome.startsWith(m.captured(1).trimmed()))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(cortado(cliente, QLatin1Char(' ') + cnpj + numeros)) << text.toStdString();
    EXPECT_TRUE(cortado(grupo, numeros)) << text.toStdString();
    // The text layer holds only what the page shows.
    EXPECT_FALSE(text.contains(cliente + QLatin1Char(' ') + cnpj)) << text.toStdString();
    EXPECT_FALSE(text.contains(grupo)) << text.toStdString();

    const QStringList sobrepostas = overlappingWords(pdfWords(pdf));
    EXPECT_TRUE(sobrepostas.isEmpty()) << sobrepostas.join(QLatin1Char('\n')).toStdString();
}

// The three finished movements of the yard at the largest amount, weight
// and quantity the program stores, so that every sum runs past them: each
// number reads whole, as its own word, on the paper as pdftotext reads it,
// apart from its neighbours and inside the page's margins.
TEST_F(PeriodReport, EveryNumberWholeAndApartAtTheLargestAmount)
{
    db->exec(
        QStringLiteral("UPDATE MOVTOCAR SET QT_PESO_LIQUIDO = 999999999 WHERE ID_MOVTOCAR_L IN (9001, 9002, 9003)"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR_SERVCAR SET QT_MOVTO2 = 999999999.99, VL_MOVTO = 999999999.99 "
                            "WHERE ID_MOVTOCAR_L IN (9001, 9002, 9003)"));
    const QString text = reportText(reportYardPeriod());
    const QString total = QStringLiteral("Total 2.999.999.999,970 2.999.999.997 2.999.999.999,97");
    EXPECT_TRUE(hasLine(section(text, kClientes, kDivisoes), total)) << text.toStdString();
    EXPECT_TRUE(hasLine(section(text, kDivisoes, kComposicao), total)) << text.toStdString();
    EXPECT_TRUE(hasLine(section(text, kClientes, kDivisoes),
                        QStringLiteral("Construtora Horizonte Azul Ltda 45.321.987/0001-84 999.999.999,990 999.999.999 "
                                       "999.999.999,99")))
        << text.toStdString();
    // The exit lowers its client's class quantity and weight, a sign more.
    EXPECT_TRUE(hasLine(section(text, kClienteClasse, QString()),
                        QStringLiteral("Classe A - Entulho -999.999.999,990 -999.999.999 999.999.999,99")))
        << text.toStdString();

    const QList<PdfWord> palavras = pdfWords(pasta.filePath(QStringLiteral("rel.pdf")));
    const QStringList sobrepostas = overlappingWords(palavras);
    EXPECT_TRUE(sobrepostas.isEmpty()) << sobrepostas.join(QLatin1Char('\n')).toStdString();
    // A4 is 595.3 points wide; the band keeps 10 mm (28.3 points) each side.
    for (const PdfWord& p : palavras) {
        EXPECT_GE(p.box.left(), 28.0) << p.text.toStdString();
        EXPECT_LE(p.box.right(), 595.3 - 28.0) << p.text.toStdString();
    }
}

// The demo yard's report of today, its first page kept as a picture
// (period_report.png among the test pictures; docs/ shows one).
TEST_F(PeriodReport, PictureOfTheDemoFirstPage)
{
    TfReportV2 catalogo;
    const QString pdf = pasta.filePath(QStringLiteral("demo.pdf"));
    const QDate hoje = QDate::currentDate();
    ASSERT_TRUE(writePeriodReportPdf(pdf, loadPeriodReport(*dm, {hoje, hoje}, {})));
    const QString base = QDir(screenshotFolder()).filePath(QStringLiteral("period_report"));
    QFile::remove(base + QStringLiteral(".png"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    EXPECT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".png")));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Caçambas São Jorge")));
}

} // namespace
