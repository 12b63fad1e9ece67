/*
 * Tests the rules behind a new entry: which services a vehicle's type, category and class allow,
 * and the monthly limit on free disposal. It also covers cash-register style quantity typing, the
 * client search pattern and fixed clause, and the SQL filter built from the latest movements'
 * direction switches.
 */
#include "movements/client_picker.h"
#include "movements/latest_entries.h"
#include "movements/quantity_typing.h"
#include "movements/service_choice.h"

#include <gtest/gtest.h>

namespace {

// A vehicle's type, category and class, and the service ids expected, in order.
struct CasoPermitidos {
    int tipo;
    int categoria;
    int classe;
    QList<int> esperados;
};

// The rules' table, company rows, one case a row.
class ServicosPorVeiculo : public ::testing::TestWithParam<CasoPermitidos> {};

TEST_P(ServicosPorVeiculo, FollowTheTable)
{
    const CasoPermitidos c = GetParam();
    QString mensagem;
    // The last two numbers are the volume already used in the month and the volume now asked, in
    // hundredths. 0 + 100 reaches the limit without passing it, so no message is set.
    EXPECT_EQ(EscolhaServico::servicosPermitidos(c.tipo, c.categoria, c.classe, 0, 100, &mensagem), c.esperados);
    EXPECT_TRUE(mensagem.isEmpty());
}

// In tipo 1 category 1, classes 0 to 5 each allow one service plus 12. Class 6 in categories 1 or
// 2, and category 3, allow all of them. Tipo 0 gets 5, 6, 7 and 12, while tipo 2 gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Tabela, ServicosPorVeiculo,
    ::testing::Values(CasoPermitidos{1, 1, 0, {1, 12}}, CasoPermitidos{1, 1, 1, {2, 12}}, CasoPermitidos{1, 1, 2, {4, 12}},
                      CasoPermitidos{1, 1, 3, {3, 12}}, CasoPermitidos{1, 1, 4, {8, 12}}, CasoPermitidos{1, 1, 5, {9, 12}},
                      CasoPermitidos{1, 1, 6, {1, 2, 3, 4, 8, 9, 12}}, CasoPermitidos{1, 2, 6, {1, 2, 3, 4, 8, 9, 12}},
                      CasoPermitidos{1, 3, 1, {1, 2, 3, 4, 8, 9, 12}}, CasoPermitidos{0, 1, 3, {5, 6, 7, 12}},
                      CasoPermitidos{2, 1, 3, {}}));

// A person's free disposal: up to exactly 1 m³ in the month, compared in
// hundredths, so sums of tenths never miss the limit by a rounding error.
TEST(ServicoGratuito, LimitIsOneCubicMetreInHundredths)
{
    QString mensagem;
    // 0.34 + 0.56 + 0.10 is a hair above 1 in floating point.
    ASSERT_GT(0.34 + 0.56 + 0.10, 1.0);
    // 34 + 56 = 90 hundredths, and 10 more makes exactly 100, so service 7 is still allowed.
    const qint64 noMes = EscolhaServico::centesimos(0.34) + EscolhaServico::centesimos(0.56);
    EXPECT_EQ(EscolhaServico::servicosPermitidos(0, 0, 0, noMes, EscolhaServico::centesimos(0.10), &mensagem),
              (QList<int>{5, 6, 7, 12}));
    EXPECT_TRUE(mensagem.isEmpty());
    // 60 + 41 = 101 hundredths passes the limit, so 7 drops out and the message shows the month's
    // total as 1,01 m3.
    EXPECT_EQ(EscolhaServico::servicosPermitidos(0, 0, 0, 60, EscolhaServico::centesimos(0.41), &mensagem),
              (QList<int>{5, 6, 12}));
    EXPECT_EQ(mensagem, QStringLiteral("VOLUME ACUMULADO NO MÊS: 1,01 m3"));
}

TEST(DigitacaoQuantidade, TypedLikeACashRegister)
{
    DigitacaoQuantidade d;
    EXPECT_EQ(d.texto(), QStringLiteral("0,00"));
    // Digits enter from the right: 1, 2, 5 give 1,25, and apaga drops the last one, giving 0,12.
    for (QChar c : QStringLiteral("125"))
        d.digito(c);
    EXPECT_EQ(d.texto(), QStringLiteral("1,25"));
    d.apaga();
    EXPECT_EQ(d.texto(), QStringLiteral("0,12"));
    d.zera();
    EXPECT_EQ(d.quantidade(), 0.0);
}

// Nine digits at most are read: a held key stops at 9.999.999,99.
TEST(DigitacaoQuantidade, CappedAtNineDigits)
{
    DigitacaoQuantidade d;
    for (int i = 0; i < 30; ++i)
        d.digito(u'9');
    // Of 30 nines, only nine are kept, so the value is 9999999.99.
    EXPECT_EQ(d.quantidade(), 9999999.99);
    EXPECT_EQ(d.texto(), QStringLiteral("9.999.999,99"));
}

TEST(SeletorCliente, TypedTextIsALiteralSubstring)
{
    // Outer spaces are trimmed and the text is wrapped in %, while the apostrophe passes
    // unchanged.
    EXPECT_EQ(SeletorCliente::padraoBusca(QStringLiteral(" D'Água ")), QStringLiteral("%D'Água%"));
    // %, _ and the backslash each get a backslash before them, so they match as literal
    // characters.
    EXPECT_EQ(SeletorCliente::padraoBusca(QStringLiteral("100%_a\\b")), QStringLiteral("%100\\%\\_a\\\\b%"));
}

// Every opener's mode names its own fixed clause; none carries typed text.
TEST(SeletorCliente, ModesAreAClosedSet)
{
    // Both modes give the same fixed clause, which contains none of the typed text.
    for (SeletorCliente::Modo m : {SeletorCliente::Modo::NovaEntrada, SeletorCliente::Modo::Relatorio})
        EXPECT_EQ(SeletorCliente::clausula(m), QStringLiteral("WHERE ((CL.OP_STATUS=1) AND (CL.OP_DEFAULT=0) AND (CL.OP_CLI=1))"));
}

TEST(UltimosLancamentos, DirectionSwitchesNarrowTheClause)
{
    const PagedList::Especificacao& d = UltimosLancamentos::movimentos();
    PagedList::Filtro f;
    f.ativos = f.inativos = true;
    // With ativos and inativos both on and the direction switches as constructed, no clause is
    // produced at all.
    EXPECT_TRUE(PagedList::clausulaFiltro(d, f).sql.isEmpty());
    struct Caso {
        bool ent, sai;
        const char* sql;
    };
    // Entries alone narrow to TP_MOVTOCAR 0 and exits alone to 1. With neither set, the clause
    // asks for 99.
    for (const Caso& c : {Caso{true, false, "WHERE ((OP_STATUS IN (0,1)) AND (TP_MOVTOCAR = 0))"},
                          Caso{false, true, "WHERE ((OP_STATUS IN (0,1)) AND (TP_MOVTOCAR = 1))"},
                          Caso{false, false, "WHERE ((OP_STATUS IN (0,1)) AND (TP_MOVTOCAR = 99))"}}) {
        f.entradas = c.ent;
        f.saidas = c.sai;
        EXPECT_EQ(PagedList::clausulaFiltro(d, f).sql, QString::fromLatin1(c.sql));
    }
    // The question pads the id to six digits, so 42 shows as 000042.
    EXPECT_EQ(UltimosLancamentos::perguntaExclusao(42), QStringLiteral("CONFIRMA A EXCLUSÃO DO MOVIMENTO Nº 000042 ?"));
}

} // namespace
