/*
 * Tests confereMovimento, which checks a typed movement and returns either an error text or the
 * movement as it will be stored. The checks cover quantity, value, composition shares, receipts,
 * weights, and entry and exit times. Also tested are the money helpers that read Brazilian-format
 * texts into cents and totals, the percentage edit mask, and small formatting helpers. Almost
 * every check starts from valido(), which passes everything, and changes one field, so the
 * expected error names that field. Where several checks fail, the message reported is the last
 * failing check's. One test changes the default QLocale and then restores brLocale().
 */
#include "core/yard_locale.h"
#include "movements/movement_check.h"
#include "movements/movement_money.h"
#include "movements/movement_store.h"
#include "movements/payment_forms.h"
#include "support/mask_typing.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// A movement that passes every check: value 100,00 paid in full, one class
// at 100 %, exit not launched.
MovimentoDigitado valido()
{
    MovimentoDigitado d;
    d.id = 7;
    d.idServico = 1;
    d.quantidade = QStringLiteral("1,00");
    d.valor = QStringLiteral("100,00");
    // The middle field of a composition row is its class. A 0 there is refused as CLASSIFICAÇÃO
    // INVÁLIDA, so the tests always use 1.
    d.composicao = {{0, 1, QStringLiteral("100")}};
    // The middle field of a receipt is its payment form. 9 is one of the fixed forms (Boleto),
    // while 0 is refused as FORMA DE PAGAMENTO INVÁLIDA.
    d.recebimentos = {{0, 9, QStringLiteral("100,00")}};
    return d;
}

// One composition case: the share texts typed row by row, the error expected, and the whole
// percentages read back when accepted.
struct CasoComposicao {
    const char* nome;
    QList<QString> percentuais;
    QString erro;        // empty: accepted
    QList<int> gravados; // as stored, when accepted
};

class Composicao : public ::testing::TestWithParam<CasoComposicao> { };

// Replaces valido()'s single row with the case's shares, each under class 1. When the movement is
// accepted, the stored percentual of every row is compared in row order.
TEST_P(Composicao, SharesAreZeroToHundredAndSumExactlyHundred)
{
    const CasoComposicao& caso = GetParam();
    MovimentoDigitado d = valido();
    d.composicao.clear();
    for (const QString& p : caso.percentuais)
        d.composicao.append({0, 1, p});
    const Conferencia c = confereMovimento(d);
    EXPECT_EQ(c.erro, caso.erro);
    if (caso.erro.isEmpty()) {
        QList<int> gravados;
        for (const ComposicaoGravavel& linha : c.movimento.composicao)
            gravados.append(linha.percentual);
        EXPECT_EQ(gravados, caso.gravados);
    }
}

// The last lambda names each case after nome, so a failure reads
// Casos/Composicao.SharesAreZeroToHundredAndSumExactlyHundred/Thirds. A zero share is stored as
// its own row, while 110 and -10 summing to 100 is still refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, Composicao,
    ::testing::Values(
        CasoComposicao{"SixtyForty", {QStringLiteral("60"), QStringLiteral("40")}, QString(), {60, 40}},
        CasoComposicao{
            "Thirds", {QStringLiteral("33"), QStringLiteral("33"), QStringLiteral("34")}, QString(), {33, 33, 34}},
        // The day upload carries whole percentages only.
        CasoComposicao{"ThirdsInHundredths",
                       {QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")},
                       QStringLiteral("COMPOSIÇÃO INVÁLIDA"),
                       {}},
        CasoComposicao{"HalvesOfAPercent",
                       {QStringLiteral("12,5"), QStringLiteral("87,5")},
                       QStringLiteral("COMPOSIÇÃO INVÁLIDA"),
                       {}},
        CasoComposicao{"OverHundredAlone", {QStringLiteral("110")}, QStringLiteral("COMPOSIÇÃO INVÁLIDA"), {}},
        CasoComposicao{"OverHundredMadeUpByANegative",
                       {QStringLiteral("110"), QStringLiteral("-10")},
                       QStringLiteral("COMPOSIÇÃO INVÁLIDA"),
                       {}},
        CasoComposicao{
            "NotANumber", {QStringLiteral("abc"), QStringLiteral("100")}, QStringLiteral("COMPOSIÇÃO INVÁLIDA"), {}},
        CasoComposicao{"PointIsNoDecimalSeparator",
                       {QStringLiteral("33.33"), QStringLiteral("66,67")},
                       QStringLiteral("COMPOSIÇÃO INVÁLIDA"),
                       {}},
        CasoComposicao{"ZeroRowKept", {QStringLiteral("100"), QStringLiteral("0")}, QString(), {100, 0}}),
    [](const ::testing::TestParamInfo<CasoComposicao>& info) { return std::string(info.param.nome); });

TEST(Conferencia, ARowWithoutAClassIsRefused)
{
    MovimentoDigitado d = valido();
    // The share is valid, so only the class can cause the refusal.
    d.composicao = {{0, 0, QStringLiteral("100")}};
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("CLASSIFICAÇÃO INVÁLIDA"));
}

// Receipt texts for one case, with the expected error, which is empty when accepted.
struct CasoRecebimento {
    const char* nome;
    QList<QString> valores;
    QString erro;
};

class Recebimentos : public ::testing::TestWithParam<CasoRecebimento> { };

TEST_P(Recebimentos, NegativeOrUnreadableReceiptsAreRefusedBeforeAnyWrite)
{
    // Every receipt row uses payment form 9, so only the amounts decide the outcome.
    MovimentoDigitado d = valido();
    d.recebimentos.clear();
    for (const QString& v : GetParam().valores)
        d.recebimentos.append({0, 9, v});
    EXPECT_EQ(confereMovimento(d).erro, GetParam().erro);
}

// OverTheTotal pays 130,00 against 100,00 and is accepted. UnderTheTotal pays only 60,00 and gets
// the shortfall message. Negative sums to 130,00 but is still refused for its -20,00 row.
INSTANTIATE_TEST_SUITE_P(
    Casos, Recebimentos,
    ::testing::Values(
        CasoRecebimento{"OverTheTotal", {QStringLiteral("50,00"), QStringLiteral("80,00")}, QString()},
        CasoRecebimento{"ZeroBesideTheTotal", {QStringLiteral("100,00"), QStringLiteral("0,00")}, QString()},
        CasoRecebimento{"UnderTheTotal",
                        {QStringLiteral("60,00")},
                        QStringLiteral("ERRO: VALOR RECEBIDO MENOR QUE O TOTAL A RECEBER")},
        CasoRecebimento{
            "Negative", {QStringLiteral("150,00"), QStringLiteral("-20,00")}, QStringLiteral("RECEBIMENTO INVÁLIDO")},
        CasoRecebimento{
            "NotANumber", {QStringLiteral("100,00"), QStringLiteral("dez")}, QStringLiteral("RECEBIMENTO INVÁLIDO")}),
    [](const ::testing::TestParamInfo<CasoRecebimento>& info) { return std::string(info.param.nome); });

TEST(Conferencia, ReceiptWithoutAPaymentFormAndNoServiceAreRefused)
{
    MovimentoDigitado d = valido();
    d.recebimentos = {{0, 0, QStringLiteral("100,00")}};
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("FORMA DE PAGAMENTO INVÁLIDA"));
    // d is reset to valido() between the two checks, so each one has only one wrong field.
    d = valido();
    d.idServico = 0;
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("SERVIÇO INVÁLIDO"));
}

// 1.250,00 has a point grouping thousands and a comma for decimals. It must read as 1250 even
// under en_US, where the point would be the decimal separator: 1250 reais is 125000 cents.
TEST(Conferencia, QuantityWithThousandsSeparatorReadsAsTheNumberWhateverTheLocale)
{
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Portuguese, QLocale::Brazil)}) {
        // setDefault changes the QLocale default for the whole process, not just this test.
        QLocale::setDefault(locale);
        MovimentoDigitado d = valido();
        d.quantidade = QStringLiteral("1.250,00");
        d.valor = QStringLiteral("1.250,00");
        d.recebimentos = {{0, 9, QStringLiteral("1.250,00")}};
        const Conferencia c = confereMovimento(d);
        EXPECT_TRUE(c.ok()) << c.erro.toStdString();
        EXPECT_DOUBLE_EQ(c.movimento.quantidade, 1250.0);
        EXPECT_EQ(c.movimento.valorCentavos, 125000);
    }
    // EXPECT failures do not leave the loop, so this restore runs even when a case fails.
    QLocale::setDefault(brLocale()); // the program's own default
}

TEST(Dinheiro, TextsReadOnlyAsShownAndWithinTheColumnsBound)
{
    EXPECT_EQ(leCentavos(QStringLiteral("999.999.999,99")), kMaiorCentavos);
    EXPECT_EQ(leCentavos(QStringLiteral("1.000.000.000,00")), std::nullopt);
    EXPECT_EQ(leCentavos(QStringLiteral("99999999999999999999")), std::nullopt);
    // Exponent notation is refused, and so is 1.5: a point is never read as a decimal separator,
    // for cents or for leQuantia.
    EXPECT_EQ(leCentavos(QStringLiteral("1e17")), std::nullopt);
    EXPECT_EQ(leCentavos(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(leQuantia(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(leQuantia(QStringLiteral("1,5")), 1.5);
    // A weight takes a point only as thousands grouping, so 12.500 reads 12500. Outer spaces are
    // trimmed, and 999999999 is the largest weight, kMaiorPeso.
    EXPECT_EQ(lePesoDigitado(QStringLiteral("12.500")), 12500);
    EXPECT_EQ(lePesoDigitado(QStringLiteral(" 999999999 ")), kMaiorPeso);
    // Refused: one past kMaiorPeso, any sign, a comma, a misplaced point, an exponent and the
    // empty text. The text is streamed so a failure names it.
    for (const char* recusado : {"1000000000", "-500", "+500", "12,5", "1.5", "1e3", ""})
        EXPECT_EQ(lePesoDigitado(QString::fromLatin1(recusado)), std::nullopt) << recusado;
    // Totals of refused texts stay sane: they count as nothing.
    const TotaisMovimento t = calculaTotais(QStringLiteral("1e17"), 0, {QStringLiteral("99999999999999999999")});
    EXPECT_EQ(t.receber, 0);
    EXPECT_EQ(t.recebido, 0);
    EXPECT_FALSE(t.valorLegivel);
    // recebimentosIlegiveis lists the indices of unreadable receipts, here the only one, 0.
    EXPECT_EQ(t.recebimentosIlegiveis, QList<int>{0});
}

// An amount the store refuses is counted in no total: the totals that need
// it stay 0 and say which amount does not read.
TEST(Dinheiro, AnAmountThatDoesNotReadIsCountedInNoTotal)
{
    // '-5' makes the value unreadable. Among the receipts, '3.5' and the empty text at indices 1
    // and 2 do not read either.
    const TotaisMovimento t = calculaTotais(QStringLiteral("-5"), 2000,
                                            {QStringLiteral("50,00"), QStringLiteral("3.5"), QStringLiteral("")});
    EXPECT_FALSE(t.valorLegivel);
    EXPECT_EQ(t.recebimentosIlegiveis, (QList<int>{1, 2}));
    // legiveis() is false as soon as any of these is unreadable, and then receber, recebido and
    // troco all stay 0.
    EXPECT_FALSE(t.legiveis());
    EXPECT_EQ(t.receber, 0);
    EXPECT_EQ(t.recebido, 0);
    EXPECT_EQ(t.troco, 0);
    const TotaisMovimento s = calculaTotais(QStringLiteral("100,00"), 2000, {QStringLiteral("R$ 12abc")});
    EXPECT_TRUE(s.valorLegivel);
    // receber is the value in cents plus the second argument: 10000 + 2000 = 12000, computed even
    // though the receipt is unreadable.
    EXPECT_EQ(s.receber, 12000);
    // Only the receipt fails to read, so recebidoLegivel() is false and troco stays 0 rather than
    // being computed against a missing sum.
    EXPECT_FALSE(s.recebidoLegivel());
    EXPECT_EQ(s.troco, 0);
}

TEST(Conferencia, UnreadableOrNegativeWeightIsRefusedWhateverIsLaunched)
{
    // The same weight checks are run with the exit both launched and not launched.
    for (const bool lancaSaida : {false, true}) {
        MovimentoDigitado d = valido();
        d.lancaSaida = lancaSaida;
        d.pesosCompletos = true;
        d.pesoEntrada = 15000;
        d.pesoSaida = 5000;
        // The weights 15000 and 5000 are fine on their own; the flag alone makes the refusal.
        d.pesosLegiveis = false;
        EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("ERRO: PESO INVÁLIDO")) << lancaSaida;
        d.pesosLegiveis = true;
        // With readable weights, a negative entry weight is refused too.
        d.pesoEntrada = -500;
        EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("ERRO: PESO INVÁLIDO")) << lancaSaida;
    }
}

TEST(Conferencia, UnreadableQuantityAndValueNameTheirField)
{
    MovimentoDigitado d = valido();
    d.quantidade = QStringLiteral("dois");
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("QUANTIDADE INVÁLIDA"));
    d = valido();
    // 1,2,3 has two commas, so it does not read as a value. Each unreadable field is reported
    // under its own message.
    d.valor = QStringLiteral("1,2,3");
    d.recebimentos = {{0, 9, QStringLiteral("0,00")}};
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("VALOR INVÁLIDO"));
}

// One weight case: direction, whether both weight edits were filled, the two weights, the expected
// error and the net weight when accepted.
struct CasoPeso {
    const char* nome;
    bool entrada;
    bool completos;
    double pesoEntrada;
    double pesoSaida;
    QString erro;
    double liquido;
};

class Pesos : public ::testing::TestWithParam<CasoPeso> { };

TEST_P(Pesos, NetByDirectionAndTheLastFailingCheckShows)
{
    const CasoPeso& caso = GetParam();
    MovimentoDigitado d = valido();
    // The exit is launched, so the weights are checked and the net weight is computed.
    d.lancaSaida = true;
    d.tipoEntrada = caso.entrada;
    d.pesosCompletos = caso.completos;
    d.pesoEntrada = caso.pesoEntrada;
    d.pesoSaida = caso.pesoSaida;
    const Conferencia c = confereMovimento(d);
    EXPECT_EQ(c.erro, caso.erro);
    if (c.ok()) {
        EXPECT_DOUBLE_EQ(c.movimento.pesoLiquido, caso.liquido);
        // The direction is stored as tipo: 0 for an entry, 1 for an exit.
        EXPECT_EQ(c.movimento.tipo, caso.entrada ? 0 : 1);
    }
}

// An entry nets entry minus exit, 15000 − 5000 = 10000. An exit nets exit minus entry, 11200 −
// 4800 = 6400. An exit whose weights give 5000 − 15000 = −10000 is refused. Zero weights, or an
// empty edit (pesosCompletos false), get the messages asking for the entry or exit weight.
INSTANTIATE_TEST_SUITE_P(
    Casos, Pesos,
    ::testing::Values(
        CasoPeso{"EntradaNetIsEntryMinusExit", true, true, 15000, 5000, QString(), 10000},
        CasoPeso{"SaidaNetIsExitMinusEntry", false, true, 4800, 11200, QString(), 6400},
        CasoPeso{"SaidaNegativeNetRefused", false, true, 15000, 5000, QStringLiteral("ERRO: PESO INVÁLIDO"), 0},
        CasoPeso{"BothZeroShowsEntryMessage", true, true, 0, 0, QStringLiteral("ERRO: INFORME O PESO DE ENTRADA"), 0},
        CasoPeso{"EmptyEditIsInvalid", true, false, 15000, 0, QStringLiteral("ERRO: INFORME O PESO DE SAÍDA"), 0}),
    [](const ::testing::TestParamInfo<CasoPeso>& info) { return std::string(info.param.nome); });

TEST(Conferencia, ExitNotLaunchedStoresNoExitWeights)
{
    MovimentoDigitado d = valido();
    // Without the exit launched, the typed 5000 is dropped: only the entry weight is stored, and
    // the net stays 0.
    d.lancaSaida = false;
    d.pesoEntrada = 15000;
    d.pesoSaida = 5000;
    const Conferencia c = confereMovimento(d);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.movimento.pesoEntrada, 15000);
    EXPECT_EQ(c.movimento.pesoSaida, 0);
    EXPECT_EQ(c.movimento.pesoLiquido, 0);
}

TEST(Dinheiro, SumsInCentsAreExact)
{
    // Ten receipts of 0,10 make exactly 1,00; as doubles they would not.
    QList<QString> recebimentos(10, QStringLiteral("0,10"));
    // The value 0,70 plus 30 gives 70 + 30 = 100 cents to receive, and ten receipts of 10 cents
    // make exactly 100, so troco is 0.
    const TotaisMovimento t = calculaTotais(QStringLiteral("0,70"), 30, recebimentos);
    EXPECT_EQ(t.receber, 100);
    EXPECT_EQ(t.recebido, 100);
    EXPECT_EQ(t.troco, 0);
    // Half a cent goes to the even cent, through arredonda.
    EXPECT_EQ(centavos(0.125), 12);
    EXPECT_EQ(centavos(0.375), 38);
    // textoReais takes cents: 1234567 shows as R$ 12.345,67, with a point grouping thousands.
    EXPECT_EQ(textoReais(1234567), QStringLiteral("R$ 12.345,67"));
}

TEST(Dinheiro, TotalsOfTheWindowsEdgeCase)
{
    const TotaisMovimento t = calculaTotais(QStringLiteral("100,00"), 2000,
                                            {QStringLiteral("50,00"), QStringLiteral("80,00")});
    // 100,00 plus 2000 gives 12000 to receive. The receipts 50,00 + 80,00 make 13000, so the 1000
    // over is the change.
    EXPECT_EQ(t.receber, 12000);
    EXPECT_EQ(t.recebido, 13000);
    EXPECT_EQ(t.troco, 1000);
}

TEST(Composicao, TotalTextAndShareText)
{
    // The total is padded to three digits, so 5 shows as 005.
    EXPECT_EQ(textoTotalComposicao(100), QStringLiteral("100"));
    EXPECT_EQ(textoTotalComposicao(5), QStringLiteral("005"));
    // textoPercentual takes hundredths of a percent: 6000 shows as 60 with no decimals, and 3333
    // as 33,33.
    EXPECT_EQ(textoPercentual(6000), QStringLiteral("60"));
    EXPECT_EQ(textoPercentual(3333), QStringLiteral("33,33"));
    // somaComposicao skips unreadable texts: 50 + 30 + 20 = 100, with "x" adding nothing.
    EXPECT_EQ(somaComposicao({QStringLiteral("50"), QStringLiteral("30"), QStringLiteral("x"), QStringLiteral("20")}),
              100);
    EXPECT_EQ(somaComposicao({QStringLiteral("50"), QStringLiteral("49,5")}), 50) << "a share in hundredths is none";
}

// Shares typed beyond any bound (the edits had no mask) are summed in 64
// bits: three rows of ten million percent make thirty million, neither a
// wrapped negative total nor an overflow.
TEST(Composicao, HugeSharesNeverOverflowTheTotalOrTheCheck)
{
    const QList<QString> enormes(3, QStringLiteral("10000000"));
    EXPECT_EQ(somaComposicao(enormes), 30'000'000LL);
    // Beyond three digits no padding is added, so the whole thirty million shows.
    EXPECT_EQ(textoTotalComposicao(somaComposicao(enormes)), QStringLiteral("30000000"));
    MovimentoDigitado d = valido();
    d.composicao.clear();
    for (const QString& p : enormes)
        d.composicao.append({0, 1, p});
    // A total far beyond 100 is refused like any other sum that is not exactly 100.
    EXPECT_EQ(confereMovimento(d).erro, QStringLiteral("COMPOSIÇÃO INVÁLIDA"));
}

struct CasoParte {
    const char* nome;
    // {"50", 0, 2} has all of "50" selected, so typed digits replace it; {"100", 3, 0} has the
    // cursor after the text.
    LineEditState antes;
    QString digitado; // typed, or pasted: the mask takes it one character at a time
    QString depois;
};

class MascaraParte : public ::testing::TestWithParam<CasoParte> { };

// A share's edit takes whole percentages from 0 to 100: what would make
// more, or no share at all, is refused key by key, so a paste is cut where
// it stops being one.
TEST_P(MascaraParte, SharesStayWholeFromZeroToHundred)
{
    const CasoParte& caso = GetParam();
    // typeKeys feeds the kp_percentual mask each character from the state before. Only the
    // resulting text is compared.
    EXPECT_EQ(typeKeys(kp_percentual, caso.antes, caso.digitado).text, caso.depois);
}

// 150 keeps 15, because the 0 would pass 100. With 33,3, the comma is refused and so is the last
// 3, which would make 333. With -2a.5, the sign, letter and point are dropped, leaving 25. Over a
// selected "50", 500 stops at 50.
INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraParte,
    ::testing::Values(
        CasoParte{"Hundred", {}, QStringLiteral("100"), QStringLiteral("100")},
        CasoParte{"TenMillionCutAtHundred", {}, QStringLiteral("10000000"), QStringLiteral("100")},
        CasoParte{"OverHundredLosesTheDigitThatPassesIt", {}, QStringLiteral("150"), QStringLiteral("15")},
        CasoParte{"NoDecimals", {}, QStringLiteral("33,3"), QStringLiteral("33")},
        CasoParte{"NoCommaAfterHundred", {}, QStringLiteral("100,5"), QStringLiteral("100")},
        CasoParte{"HalfAPercentCut", {}, QStringLiteral("12,50"), QStringLiteral("12")},
        CasoParte{"NoSignLetterOrPoint", {}, QStringLiteral("-2a.5"), QStringLiteral("25")},
        CasoParte{"AfterTheDesignZero", {QStringLiteral("0"), 1, 0}, QStringLiteral("100"), QStringLiteral("0100")},
        CasoParte{
            "NoZerosBeyondTheDesignZero", {QStringLiteral("0"), 1, 0}, QStringLiteral("0050"), QStringLiteral("0005")},
        CasoParte{"OverASelection", {QStringLiteral("50"), 0, 2}, QStringLiteral("75"), QStringLiteral("75")},
        CasoParte{
            "OverASelectionStillBounded", {QStringLiteral("50"), 0, 2}, QStringLiteral("500"), QStringLiteral("50")},
        CasoParte{"Backspace", {QStringLiteral("100"), 3, 0}, QString(keyBackspace), QStringLiteral("10")}),
    [](const ::testing::TestParamInfo<CasoParte>& info) { return std::string(info.param.nome); });

// One exit case: whether the exit is launched, the entry and exit moments, the clock at the store,
// the expected error and the exit stored.
struct CasoSaida {
    const char* nome;
    bool lancaSaida;
    QDateTime entrada;
    QDateTime saida;
    QDateTime agora;   // the station's clock as the store runs
    QString erro;      // empty: accepted
    QDateTime gravada; // the exit stored, when accepted
};

// These two texts also set the expected flags: each flag must be true exactly when its message is
// reported.
const QString kAnterior = QStringLiteral("ERRO: SAÍDA ANTERIOR À ENTRADA");
const QString kPosterior = QStringLiteral("ERRO: SAÍDA POSTERIOR À HORA ATUAL");

class SaidaEntrada : public ::testing::TestWithParam<CasoSaida> { };

// The exit is compared with the entry and with the moment of the store to
// the minute, as the window shows them: an exit in a minute before the
// entry is refused (with the exit date to mend), and so is one in a minute
// after the store's, an exit not made yet (with the exit time to mend); the
// entry's own minute is accepted and never stored before the entry's
// second, even when the entry lies ahead of this station's clock.
TEST_P(SaidaEntrada, ExitNeitherBeforeTheEntryNorAfterTheStore)
{
    const CasoSaida& caso = GetParam();
    MovimentoDigitado d = valido();
    d.lancaSaida = caso.lancaSaida;
    d.pesosCompletos = true;
    d.pesoEntrada = 15000;
    d.pesoSaida = 5000;
    d.entrada = caso.entrada;
    d.saida = caso.saida;
    d.agora = caso.agora;
    const Conferencia c = confereMovimento(d);
    EXPECT_EQ(c.erro, caso.erro);
    EXPECT_EQ(c.saidaAntesDaEntrada, caso.erro == kAnterior);
    EXPECT_EQ(c.saidaDepoisDeAgora, caso.erro == kPosterior);
    if (c.ok() && caso.lancaSaida) {
        EXPECT_EQ(c.movimento.saida, caso.gravada);
    }
}

// Each moment is in UTC in the same month, so cases differ only by day, hour, minute, second and
// millisecond.
QDateTime quando(int dia, int hora, int minuto, int segundo = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, dia), QTime(hora, minuto, segundo, ms), Qt::UTC);
}

// MinuteBefore falls in minute 06:34, before the entry's 06:35, so it is refused though only 8
// seconds earlier. SameMinuteEarlierSecond is accepted and stored as the entry's 06:35:07.642.
// NextMinute falls in 13:10 against a clock still in 13:09, so it is refused. TheStoresMinute,
// 13:10:59 against 13:10:00, shares the clock's minute and is kept as typed.
INSTANTIATE_TEST_SUITE_P(
    Casos, SaidaEntrada,
    ::testing::Values(
        CasoSaida{"DayBefore", true, quando(13, 6, 9, 12), quando(12, 6, 39), quando(13, 9, 0), kAnterior, {}},
        CasoSaida{"MinuteBefore", true, quando(13, 6, 35, 7), quando(13, 6, 34, 59), quando(13, 9, 0), kAnterior, {}},
        CasoSaida{"SameMinuteEarlierSecond", true, quando(13, 6, 35, 7, 642), quando(13, 6, 35), quando(13, 9, 0),
                  QString(), quando(13, 6, 35, 7, 642)},
        CasoSaida{"SameMinuteLaterSecond", true, quando(13, 6, 35, 7), quando(13, 6, 35, 40), quando(13, 9, 0),
                  QString(), quando(13, 6, 35, 40)},
        CasoSaida{"Later", true, quando(13, 6, 9), quando(13, 6, 39), quando(13, 9, 0), QString(), quando(13, 6, 39)},
        CasoSaida{
            "NotLaunchedIsNotCompared", false, quando(13, 6, 9), quando(12, 6, 39), quando(13, 9, 0), QString(), {}},
        // The exit proposed for a vehicle that entered 10 minutes ago.
        CasoSaida{
            "ProposalAheadOfTheClock", true, quando(13, 13, 0), quando(13, 13, 30), quando(13, 13, 10), kPosterior, {}},
        CasoSaida{
            "NextMinute", true, quando(13, 13, 0), quando(13, 13, 10), quando(13, 13, 9, 59, 999), kPosterior, {}},
        CasoSaida{"NextDay", true, quando(13, 13, 0), quando(14, 13, 0), quando(13, 13, 10), kPosterior, {}},
        CasoSaida{"TheStoresMinute", true, quando(13, 13, 0), quando(13, 13, 10, 59), quando(13, 13, 10, 0), QString(),
                  quando(13, 13, 10, 59)},
        CasoSaida{
            "NotLaunchedMayLieAhead", false, quando(13, 13, 0), quando(13, 13, 30), quando(13, 13, 10), QString(), {}},
        // Another station's clock, ahead of this one, stamped the entry:
        // "agora" gives the entry's minute, which is taken; a later one is not.
        CasoSaida{"EntryAheadOfTheClock", true, quando(13, 13, 12, 30), quando(13, 13, 12), quando(13, 13, 10),
                  QString(), quando(13, 13, 12, 30)},
        CasoSaida{"AfterAnEntryAheadOfTheClock",
                  true,
                  quando(13, 13, 12, 30),
                  quando(13, 13, 13),
                  quando(13, 13, 10),
                  kPosterior,
                  {}}),
    [](const ::testing::TestParamInfo<CasoSaida>& info) { return std::string(info.param.nome); });

// The message of the exit is the last failing check's: it shows over the others.
TEST(Conferencia, ExitBeforeTheEntryShowsOverTheOtherChecks)
{
    MovimentoDigitado d = valido();
    d.lancaSaida = true;
    d.pesosCompletos = true;
    d.pesoEntrada = 15000;
    d.pesoSaida = 5000;
    d.entrada = quando(13, 6, 9);
    d.saida = quando(12, 6, 39);
    d.agora = quando(13, 9, 0);
    // A 90% composition also fails here, yet the exit's message is the one reported.
    d.composicao = {{0, 1, QStringLiteral("90")}};
    EXPECT_EQ(confereMovimento(d).erro, kAnterior);
    // An exit at 09:30 against a clock at 09:00 switches the message to kPosterior, still over the
    // composition error.
    d.saida = quando(13, 9, 30);
    EXPECT_EQ(confereMovimento(d).erro, kPosterior);
}

TEST(Gravacao, KeyListsAreWrittenFromIntegers)
{
    // Keys are joined by a comma and a space; an empty list gives an empty text.
    EXPECT_EQ(listaDeChaves({3, 15, 42}), QStringLiteral("3, 15, 42"));
    EXPECT_EQ(listaDeChaves({}), QString());
}

TEST(FormasPagto, TheNineFormsInDisplayOrder)
{
    QList<int> ids;
    for (const FormaPagtoItem& f : formasPagtoFixas())
        ids.append(f.id);
    // The forms come in display order, not id order: Boleto (id 9) first and 99 last.
    EXPECT_EQ(ids, (QList<int>{9, 12, 1, 7, 3, 4, 8, 11, 99}));
    EXPECT_EQ(formasPagtoFixas().first().nome, QStringLiteral("Boleto"));
}

} // namespace
