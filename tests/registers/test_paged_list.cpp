/*
 * Checks the pure builders behind the paged lists: the LIKE pattern from typed text, the WHERE
 * clause from the status and role switches, and the page and count statements around each
 * Especificacao's inner select. It also checks page counts, count wording and the grid column
 * layouts. Clauses feed sqlPagina and sqlContagem as text, while the typed text travels separately
 * as the pattern bound to :FILTRO.
 */
#include "registers/paged_list.h"

#include <gtest/gtest.h>

using namespace PagedList;

namespace {

// padraoLike trims, lower-cases A to Z, escapes %, _ and the backslash with a backslash, and turns
// a blank between words into %. It then wraps the result in %, so "classe madeira" becomes
// "%classe%madeira%".
TEST(PagedListFilter, TypedTextBecomesALiteralPatternWithBlanksAsWildcards)
{
    const struct {
        const char* typed;
        const char* pattern;
    } cases[] = {
        {"madeira", "%madeira%"},
        {"  MADEIRA  ", "%madeira%"},
        {"50%", "%50\\%%"},
        {"a_b", "%a\\_b%"},
        {"c:\\x", "%c:\\\\x%"},
        {"classe madeira", "%classe%madeira%"},
        {"D'Água", "%d'Água%"},
        {"ÁGUA", "%Água%"}, // only A to Z are lower-cased; the collation ignores case anyway
    };
    for (const auto& c : cases)
        EXPECT_EQ(padraoLike(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
}

// Both switches on with blank text means no filter and an empty clause, while both off still gives
// a status test, against 99. Text adds the DSSEARCH LIKE test with the backslash escape, and
// padrao is set only when the trimmed text is not empty.
TEST(PagedListFilter, ClauseByTheSwitchesAndTheText)
{
    const struct {
        bool ativos, inativos;
        const char* texto;
        const char* sql;
    } cases[] = {
        {true, true, "", ""},
        {true, true, "   ", ""},
        {true, false, "", "WHERE ((OP_STATUS = 1))"},
        {false, true, "", "WHERE ((OP_STATUS = 0))"},
        {false, false, "", "WHERE ((OP_STATUS = 99))"},
        {true, true, "x", "WHERE ((OP_STATUS IN (0,1)) AND (DSSEARCH COLLATE WIN_PTBR LIKE :FILTRO ESCAPE '\\'))"},
        {true, false, "x", "WHERE ((OP_STATUS = 1) AND (DSSEARCH COLLATE WIN_PTBR LIKE :FILTRO ESCAPE '\\'))"},
    };
    for (const auto& c : cases) {
        Filtro f;
        f.ativos = c.ativos;
        f.inativos = c.inativos;
        f.texto = QString::fromUtf8(c.texto);
        const Clausula clausula = clausulaFiltro(classesCarga(), f);
        EXPECT_EQ(clausula.sql, QString::fromUtf8(c.sql)) << c.ativos << c.inativos << c.texto;
        EXPECT_EQ(clausula.padrao.has_value(), !f.texto.trimmed().isEmpty());
    }
}

// For clients, OP_DEFAULT=0 comes first in every case. A role test appears only when exactly one
// of clientes and fornecedores is on, and with both off it becomes OP_CLI = 99.
TEST(PagedListFilter, ClientListHidesTheDefaultClientAndFiltersByRole)
{
    const struct {
        bool ativos, inativos, clientes, fornecedores;
        const char* sql;
    } cases[] = {
        {true, true, true, true, "WHERE (OP_DEFAULT=0)"},
        {true, false, true, true, "WHERE ((OP_DEFAULT=0) AND (OP_STATUS = 1))"},
        {true, true, true, false, "WHERE ((OP_DEFAULT=0) AND (OP_STATUS IN (0,1)) AND ((OP_CLI = 1)))"},
        {true, true, false, true, "WHERE ((OP_DEFAULT=0) AND (OP_STATUS IN (0,1)) AND ((OP_FOR = 1)))"},
        {true, false, false, false, "WHERE ((OP_DEFAULT=0) AND (OP_STATUS = 1) AND (OP_CLI = 99))"},
    };
    for (const auto& c : cases) {
        // The fields go in aggregate order: ativos, inativos, clientes, fornecedores, texto.
        const Filtro f{c.ativos, c.inativos, c.clientes, c.fornecedores, QString()};
        EXPECT_EQ(clausulaFiltro(clientes(), f).sql, QString::fromUtf8(c.sql));
    }
    const Filtro comTexto{true, true, true, true, QStringLiteral("silva")};
    EXPECT_EQ(clausulaFiltro(clientes(), comTexto).sql,
              QStringLiteral("WHERE ((OP_DEFAULT=0) AND (OP_STATUS IN (0,1)) AND (DSSEARCH COLLATE WIN_PTBR LIKE "
                             ":FILTRO ESCAPE '\\'))"));
}

// The typed text, quote and comment included, never appears in the statement; only :FILTRO stands
// for it. FIRST :REGS SKIP :SKIPAR leave page size and offset to parameters. The third argument
// shows up as a one-based ORDER BY position (2 gives 3, 0 gives 1), and an unknown direction such
// as "anything" becomes DESC.
TEST(PagedListStatement, PagesOnTheServerAndNeverCarriesTheTypedText)
{
    Filtro f;
    f.texto = QStringLiteral("x' OR 1=1 --");
    const Clausula c = clausulaFiltro(classesCarga(), f);
    const QString sql = sqlPagina(classesCarga(), c.sql, 2, QStringLiteral("ASC"));
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT FIRST :REGS SKIP :SKIPAR T1.ID_CLASS_CARGA, T1.DS_CLASS_CARGA, "
                                              "T1.DT_UPDATE, T1.OP_STATUS FROM (")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(" ORDER BY 3 ASC;"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("1=1")));
    EXPECT_TRUE(sqlPagina(classesCarga(), QString(), 0, QStringLiteral("anything")).endsWith(QStringLiteral("ORDER BY 1 DESC;")));
}

TEST(PagedListStatement, CountsTheFilteredSetWithoutReadingThePage)
{
    Filtro f;
    f.texto = QStringLiteral("silva");
    const Clausula c = clausulaFiltro(clientes(), f);
    const QString sql = sqlContagem(clientes(), c.sql);
    // The count wraps the same inner select as T1 and applies the same clause, so it counts the
    // same filtered set the pages are read from.
    EXPECT_EQ(sql, QStringLiteral("SELECT COUNT(*) AS QTREGS FROM (") + clientes().selecaoInterna
                  + QStringLiteral(") AS T1 ") + c.sql + u';');
    // A subquery in the inner select would be run for every row of the set,
    // and keeps the engine from walking an index for the page.
    for (const Especificacao* e : {&classesCarga(), &veiculos(), &servicos(), &clientes()})
        EXPECT_EQ(e->selecaoInterna.count(QStringLiteral("SELECT")), e == &clientes() ? 2 : 1)
            << e->selecaoInterna.toStdString();
}

// Pages hold 15 rows, rounded up: 16 rows make 2 pages, 100000 make 6667 (6666.67 rounded up), and
// 0 rows make 0 pages.
TEST(PagedListCounts, PagesAndCountTexts)
{
    const struct {
        qint64 rows;
        int pages;
    } pages[] = {{0, 0}, {1, 1}, {15, 1}, {16, 2}, {40, 3}, {100000, 6667}};
    for (const auto& p : pages)
        EXPECT_EQ(totalPaginas(p.rows), p.pages) << p.rows;

    // Zero with the flag set reads "nenhuma" or "nenhum" plus the list's noun. A single row reads
    // "1 registro" for classes but "1 veículo" for vehicles, and thousands take a dot separator.
    EXPECT_EQ(textoContagem(classesCarga(), 0, true), QStringLiteral("nenhuma classificação"));
    EXPECT_EQ(textoContagem(classesCarga(), 1, false), QStringLiteral("1 registro"));
    EXPECT_EQ(textoContagem(classesCarga(), 40, false), QStringLiteral("40 classificações"));
    EXPECT_EQ(textoContagem(clientes(), 100000, false), QStringLiteral("100.000 clientes"));
    EXPECT_EQ(textoContagem(veiculos(), 1, false), QStringLiteral("1 veículo"));
    EXPECT_EQ(textoContagem(servicos(), 0, true), QStringLiteral("nenhum serviço"));
}

// Each layout's widths must add up to the designed total, start with a "#" column and stay
// narrower than its window.
TEST(PagedListSpecs, GridColumnsAsDesigned)
{
    const struct {
        const Especificacao* desenho;
        int colunas;
        int largura;
        const char* rotulo;
    } cases[] = {
        {&classesCarga(), 3, 47 + 250 + 100, "R&elação de classificações:"},
        {&veiculos(), 6, 47 + 74 + 121 + 90 + 64 + 100, "V&eículos cadastrados:"},
        {&servicos(), 7, 47 + 185 + 4 * 75 + 99, "S&erviços (tipos de carga):"},
        {&clientes(), 5, 50 + 214 + 114 + 66 + 102, "Cli&entes cadastrados:"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.desenho->colunas.size(), c.colunas);
        int largura = 0;
        for (const Coluna& col : c.desenho->colunas)
            largura += col.largura;
        EXPECT_EQ(largura, c.largura);
        EXPECT_EQ(c.desenho->rotuloGrade, QString::fromUtf8(c.rotulo));
        EXPECT_EQ(c.desenho->colunas[0].titulo, QStringLiteral("#"));
        EXPECT_LT(largura, c.desenho->tamanho.width());
    }
}

} // namespace
