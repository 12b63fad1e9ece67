/*
 * Writes every kind of the download catalogue through gravaRetornoDoDia. amostra gives a sample
 * value for each kind of column, and linhaFilho and linhaAmostra build rows as the web service
 * sends them from the catalogue's column positions. The fixture's grava wraps one row in a reply
 * under its kind's member and writes it as day 12 inside a DmBracket. condicaoPai and linhasDoTipo
 * then find the stored parent and its children, with movements located by origin database and
 * origin key. The later tests check particular column conversions and that unknown reply members
 * are logged and skipped.
 */
#include "core/dm_bracket.h"
#include "sync/day_download.h"
#include "sync/download_catalogue.h"
#include "sync_fixture.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

constexpr int kChave = 501;
constexpr int kOrigem = 77; // the movement's database of origin

// Samples carry padding where the kind trims: " 2019 " lands as 2019 and " n " as "n", as
// ValuesLandAsTheirColumnsSay checks. The column name is not used.
ordered_json amostra(const Valor valor, const char* /*coluna*/)
{
    switch (valor) {
    case Valor::Inteiro:
        return 7;
    case Valor::InteiroTexto:
        return "7";
    case Valor::InteiroTextoNulo:
        return " 2019 ";
    case Valor::Texto:
        return "T";
    case Valor::TextoNulo:
    case Valor::TextoAparadoNulo:
        return " n ";
    case Valor::DataHora:
    case Valor::DataHoraNula:
        return "2026-03-01 10:00:00";
    case Valor::Data:
    case Valor::DataNula:
        return "2026-03-01";
    case Valor::Hora:
        return "08:30:00";
    case Valor::Decimal:
        return "12.5";
    case Valor::Participacao:
        return "0.25";
    }
    // Reached only for a value outside the cases listed above.
    return nullptr;
}

ordered_json linhaFilho(const TipoFilho& filho, int chave)
{
    // A child keyed by a text pair is one string of two ids joined by ';': USERS' PERMS "12;3" is
    // stored as permission row 12 with permission 3.
    if (filho.chaveFilho == ChaveFilho::ParTexto)
        return ordered_json::array({std::to_string(chave) + ";3"});
    // The row is one longer than the highest position read; positions no column reads stay null.
    int comprimento = 0;
    for (const Coluna& c : filho.colunas)
        comprimento = std::max(comprimento, c.posicao + 1);
    ordered_json linha = ordered_json::array();
    for (int p = 0; p < comprimento; ++p)
        linha.push_back(nullptr);
    for (const Coluna& c : filho.colunas)
        linha[static_cast<size_t>(c.posicao)] = amostra(c.valor, c.nome);
    // The child's key goes in position 0, over any sample placed there.
    linha[0] = chave;
    return linha;
}

// A row of the kind as the web service sends it: every position the
// catalogue reads holds a sample of its kind of value, the key is kChave, and
// with filhos the children object carries one row per child list.
ordered_json linhaAmostra(const TipoDado& tipo, bool filhos, const char* texto)
{
    int comprimento = tipo.comprimentoComFilhos;
    for (const Coluna& c : tipo.colunas)
        comprimento = std::max(comprimento, c.posicao + 1);
    // Unless a column reads past it, the last position is the children object's slot; without
    // children it is dropped. For CLIFORS, whose children sit at 17, the row then has 17 entries
    // and carries no children object.
    if (comprimento == tipo.comprimentoComFilhos && !filhos)
        --comprimento;
    ordered_json linha = ordered_json::array();
    for (int p = 0; p < comprimento; ++p)
        linha.push_back("sem uso");
    for (const Coluna& c : tipo.colunas) {
        linha[static_cast<size_t>(c.posicao)] = amostra(c.valor, c.nome);
        // Text columns named NM_ take texto, so the first and second writes of one row differ in
        // their names.
        if (c.valor == Valor::Texto && std::string(c.nome).rfind("DS_", 0) != 0 && std::string(c.nome).rfind("NM_", 0) == 0)
            linha[static_cast<size_t>(c.posicao)] = texto;
    }
    linha[static_cast<size_t>(tipo.posicaoChave)] = kChave;
    // A movement is found by its origin database at 0 and its origin key at 1, as condicaoPai and
    // linhasDoTipo look it up.
    if (tipo.especial == Especial::Movimento) {
        linha[0] = kOrigem;
        linha[1] = kChave;
    }
    if (tipo.especial == Especial::ParametroUni)
        linha[3] = 0;
    // 0 stores no user link, as the COLABS part of ValuesLandAsTheirColumnsSay shows.
    if (tipo.especial == Especial::Colaborador)
        linha[8] = 0; // the user link, read after the row
    // One row per child list, keyed 601, 602, ... in catalogue order, in the last slot.
    if (filhos && tipo.comprimentoComFilhos > 0) {
        ordered_json objeto = ordered_json::object();
        int chave = 601;
        for (const TipoFilho& f : tipo.filhos)
            objeto[f.membro] = ordered_json::array({linhaFilho(f, chave++)});
        linha[static_cast<size_t>(tipo.comprimentoComFilhos - 1)] = objeto;
    }
    return linha;
}

class SyncCatalogue : public SyncTest {
protected:
    QString condicaoPai(const TipoDado& tipo) const
    {
        // A movement's children refer to its local id, which is found through the origin pair;
        // other children refer to the parent column holding kChave.
        if (tipo.especial == Especial::Movimento)
            return QStringLiteral("ID_MOVTOCAR_L = (SELECT ID_MOVTOCAR_L FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1 AND "
                                  "ID_MOVTOCAR_LPK = %2)").arg(kOrigem).arg(kChave);
        return QStringLiteral("%1 = %2").arg(QLatin1String(tipo.colunaPai)).arg(kChave);
    }

    int linhasDoTipo(const TipoDado& tipo) const
    {
        if (tipo.especial == Especial::Movimento)
            return count(QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1 AND ID_MOVTOCAR_LPK = %2")
                             .arg(kOrigem).arg(kChave));
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                         .arg(QLatin1String(tipo.tabela), QLatin1String(tipo.chave)).arg(kChave));
    }

    SyncRun grava(const TipoDado& tipo, const ordered_json& linha)
    {
        SyncRun run;
        // The reply holds only ID_ERRO 0 and this kind's member, so any counter or row that
        // changes comes from this kind.
        ordered_json e = {{"ID_ERRO", 0}, {"DS_ERRO", ""}};
        e[tipo.membro] = ordered_json::array({linha});
        DmBracket bracket(*tdm);
        gravaRetornoDoDia(run, *tdm, e, 12);
        return run;
    }
};

// Every kind of the catalogue: the row lands in its table under its key and
// feeds its own counter; each child list stores its row under the parent;
// the same row again updates instead of doubling, and without its children
// object it takes all of its children away.
TEST_F(SyncCatalogue, EachKindIsStoredCountedAndPruned)
{
    for (const TipoDado& tipo : catalogoDownload()) {
        SCOPED_TRACE(tipo.membro);
        SyncRun run = grava(tipo, linhaAmostra(tipo, true, "Primeiro"));
        EXPECT_EQ(linhasDoTipo(tipo), 1);
        // Only the kind's own counter rises, and by exactly one row.
        for (int i = 0; i < kSyncCounters; ++i)
            EXPECT_EQ(run.contadores_sync[static_cast<size_t>(i)], i == tipo.contador ? 1 : 0) << "counter " << i;
        for (const TipoFilho& f : tipo.filhos)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(f.tabela), condicaoPai(tipo))), 1)
                << f.tabela;

        // The same key again, now without a children object: the row is updated, not doubled, and
        // every child under it is removed.
        run = grava(tipo, linhaAmostra(tipo, false, "Segundo"));
        EXPECT_EQ(linhasDoTipo(tipo), 1);
        for (const TipoFilho& f : tipo.filhos)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(f.tabela), condicaoPai(tipo))), 0)
                << f.tabela;
    }
}

TEST_F(SyncCatalogue, ValuesLandAsTheirColumnsSay)
{
    const TipoDado& users = *tipoDoMembro("USERS");
    ordered_json u = linhaAmostra(users, true, "x");
    // Position 0 is set to 999 only to show that no user is stored under it.
    u[0] = 999; // position 0 is not read: the key is position 9
    u[10] = {{"PERMS", ordered_json::array({ordered_json::array({"12;3"}), ordered_json::array({"13;5"})})}};
    // Permission 14 is not in the reply, so the write removes it and leaves just 12 and 13.
    db->exec(QStringLiteral("INSERT INTO USUARIO_PERMISSAO (ID_USUARIO_PERMISSAO, ID_USUARIO_UNIDADE, ID_PERMISSAO) VALUES (14, 501, 9)"));
    grava(users, u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO_UNIDADE = 999")), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_USUARIO_PERMISSAO || ':' || ID_PERMISSAO, ',') FROM (SELECT * FROM "
                                        "USUARIO_PERMISSAO WHERE ID_USUARIO_UNIDADE = 501 ORDER BY 1)")),
              QStringLiteral("12:3,13:5"));

    const TipoDado& veiculos = *tipoDoMembro("VEICULOCLIS");
    ordered_json v = linhaAmostra(veiculos, true, "x");
    // A position holding only blanks; the expected text shows NR_ANOFAB stored as null.
    v[6] = "   ";
    grava(veiculos, v);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COALESCE(CAST(NR_ANOFAB AS VARCHAR(10)), 'nulo') || '/' || NR_ANOMOD || '/' || DS_COR "
                                        "FROM VEICULOCLI WHERE ID_VEICULOCLI = 501")),
              QStringLiteral("nulo/2019/n"));

    const TipoDado& colabs = *tipoDoMembro("COLABS");
    ordered_json c = linhaAmostra(colabs, true, "x");
    c[8] = 12;
    grava(colabs, c);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_USUARIO_UNIDADE FROM COLAB_USUARIO WHERE ID_COLAB = 501")), QStringLiteral("12"));
    // Link 0 removes the COLAB_USUARIO row that link 12 stored.
    c[8] = 0;
    grava(colabs, c);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COLAB_USUARIO WHERE ID_COLAB = 501")), 0);

    const TipoDado& clientes = *tipoDoMembro("CLIFORS");
    ordered_json cli = linhaAmostra(clientes, true, "x");
    // The expected text shows the blank and the empty address fields stored as null.
    cli[17]["ENDERECOS"] = ordered_json::array({ordered_json::array({601, "Rua A", "10", "", "  ", "13000000", 7, ""})});
    grava(clientes, cli);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COALESCE(DS_BAIRRO, 'nulo') || '/' || DS_CEP || '/' || COALESCE(DS_COMPL, 'nulo') "
                                        "FROM CLIFOR_ENDERECO WHERE ID_CLIFOR_ENDERECO = 601")),
              QStringLiteral("nulo/13000000/nulo"));
}

TEST_F(SyncCatalogue, UnknownMembersAreLoggedAndSkipped)
{
    SyncRun run;
    ordered_json e = {{"ID_ERRO", 0},
                      {"USUARIO; DELETE FROM USUARIO", ordered_json::array({ordered_json::array({1})})},
                      {"UFS", ordered_json::array({ordered_json::array({951, "Novo", 1})})}};
    const int usuarios = count(QStringLiteral("SELECT COUNT(*) FROM USUARIO"));
    {
        DmBracket bracket(*tdm);
        gravaRetornoDoDia(run, *tdm, e, 12);
    }
    // Skipping the unknown member does not fail the run; its rows are left alone and the known
    // member is still stored.
    EXPECT_FALSE(run.falhou_sync);
    EXPECT_EQ(run.log_sync, QStringLiteral("\rMembro desconhecido ignorado: USUARIO; DELETE FROM USUARIO"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USUARIO")), usuarios);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTADO WHERE ID_ESTADO = 951")), 1);
}

} // namespace
