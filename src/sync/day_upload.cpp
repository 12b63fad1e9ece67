#include "sync/day_upload.h"

#include "core/composition_shares.h"
#include "core/dm_bracket.h"
#include "db/attachment.h"
#include "db/query.h"
#include "sync/day_rows.h"
#include "sync/decimal_text.h"
#include "sync/sync_values.h"
#include "sync/write_retry.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using nlohmann::ordered_json;

namespace {

std::string texto(const fb::Query& q, const char* coluna)
{
    return q.fieldByName(QLatin1String(coluna)).asString().trimmed().toStdString();
}

qint64 inteiro(const fb::Query& q, const char* coluna)
{
    return q.fieldByName(QLatin1String(coluna)).asInteger();
}

std::string decimal(const fb::Query& q, const char* coluna, int casas)
{
    return textoDecimal(q.fieldByName(QLatin1String(coluna)).asFloat(), casas).toStdString();
}

// One child list of a movement: which statement reads it, and how each of
// its columns is written into the request (0: a number, 2: a decimal text
// with two places, kParte: a composition share).
struct ListaFilha {
    const char* membro;
    const char* sql;
    std::vector<std::pair<const char*, int>> colunas;
};

constexpr int kNumero = 0;
// A share of the load composition: a whole percentage as a decimal text with
// two places ("0.33"), rounded together with the movement's other shares so
// that they still add up to exactly 1.
constexpr int kParte = -1;

const ListaFilha kListas[] = {
    {"CLASSIFICACOES",
     "SELECT MCC.ID_MOVTOCAR_CLASS_L, MCC.ID_CLASS_CARGA, MCC.PC_DISTRIBUICAO FROM MOVTOCAR_CLASS MCC WHERE "
     "(MCC.ID_MOVTOCAR_L = :IDMCL) ORDER BY 1 ASC;",
     {{"ID_MOVTOCAR_CLASS_L", kNumero}, {"ID_CLASS_CARGA", kNumero}, {"PC_DISTRIBUICAO", kParte}}},
    {"PAGAMENTOS",
     "SELECT MCP.ID_MOVTOCAR_PAGTO_L, MCP.ID_FORMAPAGTO , MCP.VL_MOVTOCAR_PAGTO FROM MOVTOCAR_PAGTO MCP WHERE "
     "(MCP.ID_MOVTOCAR_L = :IDMCL) ORDER BY 1 ASC;",
     {{"ID_MOVTOCAR_PAGTO_L", kNumero}, {"ID_FORMAPAGTO", kNumero}, {"VL_MOVTOCAR_PAGTO", 2}}},
    {"SERVICOS",
     "SELECT MCS.ID_MOVTOCAR_SERVCAR_L, MCS.ID_SERVICOCARGA , MCS.QT_MOVTO1, MCS.QT_MOVTO2, MCS.VL_MOVTO FROM "
     "MOVTOCAR_SERVCAR MCS WHERE (MCS.ID_MOVTOCAR_L = :IDMCL) ORDER BY 1 ASC;",
     {{"ID_MOVTOCAR_SERVCAR_L", kNumero},
      {"ID_SERVICOCARGA", kNumero},
      {"QT_MOVTO1", 2},
      {"QT_MOVTO2", 2},
      {"VL_MOVTO", 2}}},
};

// The day's movements. Beside the columns the service receives, the full
// text of DT_UPDATE, which the keys are stored against.
const char kSelecaoDoDia[] =
    "SELECT MVC.ID_MOVTOCAR_L, MVC.ID_UNIDADE_DATABASE, MVC.ID_MOVTOCAR_LPK, COALESCE(MVC.ID_MOVTOCAR_WPK,0) AS "
    "IDMOVTOCARWPK, MVC.TP_MOVTOCAR, MVC.ID_CLIFOR, MVC.ID_VEICULOCLI, COALESCE(MVC.NM_MOTORISTA, '') AS NMMOTORISTA, "
    "LEFT(CAST(MVC.DT_ENTRADA AS VARCHAR(32)),19) AS DT_ENTRADA, LEFT(CAST(MVC.DT_SAIDA AS VARCHAR(32)),19) AS DT_SAIDA, "
    "MVC.QT_PESO_ENTRADA, MVC.QT_PESO_SAIDA, MVC.QT_PESO_LIQUIDO, COALESCE(MVC.DS_ENDE_LOGRAD, '') AS DSENDELOGRAD, "
    "COALESCE(MVC.DS_ENDE_CITYUF, '') AS DSENDECITYUF, MVC.VL_MULTA, COALESCE(MVC.DS_MULTA, '') AS DSMULTA, "
    "MVC.OP_PRINTED, MVC.OP_STATUSMOV, COALESCE(MVC.DS_OBSERVACOES, '') AS DSOBSERV, MVC.OP_STATUS, "
    "LEFT(CAST(MVC.DT_ADD AS VARCHAR(32)),19) AS DT_ADD, LEFT(CAST(MVC.DT_UPDATE AS VARCHAR(32)),19) AS DT_UPDATE, "
    "CAST(MVC.DT_UPDATE AS VARCHAR(32)) AS DTUPDATELIDO FROM MOVTOCAR MVC WHERE ((MVC.OP_STATUSMOV=1) AND "
    "(MVC.OP_CHANGED_L = 1) AND (CAST(MVC.DT_UPDATE AS DATE) = :DTA)) ORDER BY 1 ASC;";

ordered_json movimento(const fb::Query& q)
{
    ordered_json m;
    for (const char* c : {"ID_MOVTOCAR_L", "ID_UNIDADE_DATABASE", "ID_MOVTOCAR_LPK"})
        m[c] = inteiro(q, c);
    m["ID_MOVTOCAR_WPK"] = inteiro(q, "IDMOVTOCARWPK");
    for (const char* c : {"TP_MOVTOCAR", "ID_CLIFOR", "ID_VEICULOCLI"})
        m[c] = inteiro(q, c);
    m["NM_MOTORISTA"] = texto(q, "NMMOTORISTA");
    m["DT_ENTRADA"] = texto(q, "DT_ENTRADA");
    m["DT_SAIDA"] = texto(q, "DT_SAIDA");
    for (const char* c : {"QT_PESO_ENTRADA", "QT_PESO_SAIDA", "QT_PESO_LIQUIDO"})
        m[c] = decimal(q, c, 3);
    m["DS_ENDE_LOGRAD"] = texto(q, "DSENDELOGRAD");
    m["DS_ENDE_CITYUF"] = texto(q, "DSENDECITYUF");
    m["VL_MULTA"] = decimal(q, "VL_MULTA", 2);
    m["DS_MULTA"] = texto(q, "DSMULTA");
    m["OP_PRINTED"] = inteiro(q, "OP_PRINTED");
    m["OP_STATUSMOV"] = inteiro(q, "OP_STATUSMOV");
    m["DS_OBSERVACOES"] = texto(q, "DSOBSERV");
    m["OP_STATUS"] = inteiro(q, "OP_STATUS");
    m["DT_ADD"] = texto(q, "DT_ADD");
    m["DT_UPDATE"] = texto(q, "DT_UPDATE");
    return m;
}

// A movement whose composition holds a share outside 0..1: no whole
// percentage stands for it, and it is not sent.
class ComposicaoInvalida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows of one child list of a movement, as request objects; the
// composition's shares as they are sent go into partes.
ordered_json listaFilha(fb::Query& q, const ListaFilha& lista, qint64 idMovimento, QList<ParteEnviada>& partes)
{
    q.setSql(QLatin1String(lista.sql));
    q.paramByName(QStringLiteral("IDMCL")).setInteger(idMovimento);
    q.open();
    ordered_json linhas = ordered_json::array();
    const char* colunaParte = nullptr;
    QList<double> guardadas;
    for (; !q.eof(); q.next()) {
        ordered_json linha;
        for (const auto& [coluna, casas] : lista.colunas) {
            if (casas == kParte) {
                // Its place in the row now, its text once every share is read.
                colunaParte = coluna;
                guardadas.append(q.fieldByName(QLatin1String(coluna)).asFloat());
                linha[coluna] = nullptr;
            } else {
                linha[coluna] = casas == kNumero ? ordered_json(inteiro(q, coluna))
                                                 : ordered_json(decimal(q, coluna, casas));
            }
        }
        linhas.push_back(std::move(linha));
    }
    q.transaction().commit();
    if (colunaParte) {
        const std::optional<QList<int>> percentuais = percentuaisInteiros(guardadas);
        if (!percentuais)
            throw ComposicaoInvalida("participação fora de 0 a 1");
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const double enviada = (*percentuais)[static_cast<int>(i)] / 100.0;
            linhas[i][colunaParte] = textoDecimal(enviada, 2).toStdString();
            // The row's local key is the list's first column.
            partes.append({linhas[i][lista.colunas.front().first].get<qint64>(), enviada});
        }
    }
    return linhas;
}

// One statement of the key storing, on the step's one transaction.
void executa(fb::Query& q, const char* sql, std::initializer_list<std::pair<const char*, fb::Param>> params)
{
    q.setSql(QLatin1String(sql));
    for (const auto& [nome, valor] : params)
        q.paramByName(QLatin1String(nome)) = valor;
    q.execSql();
}

fb::Param chave(const ordered_json& linha, int p)
{
    fb::Param v;
    v.setInteger(strictInteger(posicao(linha, p)));
    return v;
}

// A list of the reply that must be an array when present.
const ordered_json* lista(const ordered_json& objeto, const char* membro)
{
    if (!objeto.contains(membro))
        return nullptr;
    const ordered_json& l = objeto[membro];
    if (!l.is_array())
        throw SyncValueError(QStringLiteral("%1 is not a list of rows").arg(QLatin1String(membro)));
    return &l;
}

void gravaPedidos(fb::Query& q, const ordered_json& pedidos)
{
    for (const ordered_json& p : pedidos) {
        executa(q, "UPDATE PEDVEN SET ID_PEDVEN_WPK = :IDPVW, OP_CHANGED_L = 0 WHERE (ID_PEDVEN_L = :IDPVL);",
                {{"IDPVW", chave(p, 1)}, {"IDPVL", chave(p, 0)}});
        if (p.size() != 3)
            continue;
        const ordered_json& filhos = posicao(p, 2);
        if (!filhos.is_array())
            throw SyncValueError(QStringLiteral("The children of an order are not a list of rows"));
        for (const ordered_json& c : filhos) {
            const QString tipo = syncText(posicao(c, 0));
            if (tipo == QStringLiteral("PS"))
                executa(q,
                        "UPDATE PEDVEN_PRODSERV SET ID_PEDVEN_PRODSERV_WPK = :IDW WHERE ID_PEDVEN_PRODSERV_L = :IDL;",
                        {{"IDW", chave(c, 3)}, {"IDL", chave(c, 1)}});
            else if (tipo == QStringLiteral("RC"))
                executa(q, "UPDATE PEDVEN_RECEBTO SET ID_PEDVEN_RECEBTO_WPK = :IDW WHERE ID_PEDVEN_RECEBTO_L = :IDL;",
                        {{"IDW", chave(c, 3)}, {"IDL", chave(c, 1)}});
        }
    }
}

// The child lists of the reply: member, and the statement that stores a web key.
const std::pair<const char*, const char*> kChavesFilhas[] = {
    {"CLASS", "UPDATE MOVTOCAR_CLASS SET ID_MOVTOCAR_CLASS_W = :IDW WHERE ID_MOVTOCAR_CLASS_L = :IDL;"},
    {"PAGTO", "UPDATE MOVTOCAR_PAGTO SET ID_MOVTOCAR_PAGTO_W = :IDW WHERE ID_MOVTOCAR_PAGTO_L = :IDL;"},
    {"SERVI", "UPDATE MOVTOCAR_SERVCAR SET ID_MOVTOCAR_SERVCAR_W = :IDW WHERE ID_MOVTOCAR_SERVCAR_L = :IDL;"},
};

void gravaMovimentos(fb::Query& q, const ordered_json& movimentos, const EnvioDoDia& envio)
{
    for (const ordered_json& m : movimentos) {
        const qint64 idLocal = strictInteger(posicao(m, 0));
        fb::Param local;
        local.setInteger(idLocal);
        fb::Param lido;
        const auto enviado = envio.dtUpdateLido.constFind(idLocal);
        if (enviado != envio.dtUpdateLido.constEnd())
            lido.setText(*enviado);
        // A movement changed since it was read (or one this step did not
        // send) gets its web key and keeps its mark, so it is sent again.
        executa(q,
                "UPDATE MOVTOCAR SET ID_MOVTOCAR_WPK = :IDMCW, OP_CHANGED_L = IIF(CAST(DT_UPDATE AS VARCHAR(32)) = "
                ":DTLIDO, 0, OP_CHANGED_L) WHERE (ID_MOVTOCAR_L = :IDMCL);",
                {{"IDMCW", chave(m, 1)}, {"DTLIDO", lido}, {"IDMCL", local}});
        // Its composition as the service and every other station now hold
        // it, unless the movement changed since it was read. The download
        // would not bring it: the service keeps DT_UPDATE to the second,
        // and a local row changed within that second counts as newer.
        for (const ParteEnviada& parte : envio.partesEnviadas.value(idLocal)) {
            fb::Param classe;
            classe.setInteger(parte.idClasseLocal);
            fb::Param participacao;
            participacao.setDouble(parte.participacao);
            executa(
                q,
                "UPDATE MOVTOCAR_CLASS SET PC_DISTRIBUICAO = :PC WHERE ((ID_MOVTOCAR_CLASS_L = :IDL) AND "
                "(ID_MOVTOCAR_L = :IDMCL) AND EXISTS (SELECT 1 FROM MOVTOCAR MVC WHERE ((MVC.ID_MOVTOCAR_L = :IDMCL) "
                "AND (CAST(MVC.DT_UPDATE AS VARCHAR(32)) = :DTLIDO))));",
                {{"PC", participacao}, {"IDL", classe}, {"IDMCL", local}, {"DTLIDO", lido}});
        }
        if (m.size() != 3)
            continue;
        const ordered_json& filhos = posicao(m, 2);
        if (!filhos.is_object())
            throw SyncValueError(QStringLiteral("The children of a movement are not an object"));
        for (const auto& [membro, sql] : kChavesFilhas) {
            if (const ordered_json* linhas = lista(filhos, membro))
                for (const ordered_json& c : *linhas)
                    executa(q, sql, {{"IDW", chave(c, 1)}, {"IDL", chave(c, 0)}});
        }
    }
}

} // namespace

EnvioDoDia montaEnvioDoDia(Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia, int nrPassada)
{
    EnvioDoDia envio;
    envio.corpo["ID_UNIDADE"] = idUnidade;
    envio.corpo["CD_KEY_UNIDADE"] = cdKeyUnidade.toStdString();
    envio.corpo["DT_MOV"] = dia.toStdString();
    envio.corpo["NR_PASS"] = nrPassada;
    if (nrPassada != 0)
        return envio;

    ordered_json movimentos = ordered_json::array();
    {
        // The statement and its transaction live inside the bracket only.
        DmBracket bracket(dm);
        fb::Transaction tr(dm.Conn);
        fb::Query q(dm.Conn, tr);
        q.setSql(QLatin1String(kSelecaoDoDia));
        q.paramByName(QStringLiteral("DTA")).setDate(syncDate(dia));
        q.open();
        for (; !q.eof(); q.next()) {
            movimentos.push_back(movimento(q));
            envio.dtUpdateLido.insert(inteiro(q, "ID_MOVTOCAR_L"),
                                      q.fieldByName(QStringLiteral("DTUPDATELIDO")).asString());
        }
        tr.commit();
        for (auto m = movimentos.begin(); m != movimentos.end();) {
            const qint64 id = (*m)["ID_MOVTOCAR_L"].get<qint64>();
            try {
                QList<ParteEnviada> partes;
                for (const ListaFilha& l : kListas) {
                    ordered_json linhas = listaFilha(q, l, id, partes);
                    if (!linhas.empty())
                        (*m)[l.membro] = std::move(linhas);
                }
                envio.partesEnviadas.insert(id, partes);
                ++m;
            } catch (const ComposicaoInvalida& e) {
                envio.recusados.append(QStringLiteral("Movimento %1 não enviado: composição inválida (%2)")
                                           .arg(id)
                                           .arg(QString::fromUtf8(e.what())));
                envio.dtUpdateLido.remove(id);
                m = movimentos.erase(m);
            }
        }
    }
    if (!movimentos.empty())
        envio.corpo["MOVTOCAR"] = std::move(movimentos);
    return envio;
}

void gravaChavesWeb(SyncRun& run, Tdm& dm, const ordered_json& e, const EnvioDoDia& envio)
{
    DmBracket bracket(dm);
    fb::Transaction tr(dm.Conn);
    fb::Query q(dm.Conn, tr);
    // One transaction: a movement is never left keyed and unmarked while its
    // children have no keys, whatever cuts the step short.
    gravaEmUmaTransacao(
        tr,
        [&] {
            if (const ordered_json* pedidos = lista(e, "PEDVEN"))
                gravaPedidos(q, *pedidos);
            if (const ordered_json* movimentos = lista(e, "MOVTOCAR"))
                gravaMovimentos(q, *movimentos, envio);
        },
        novasTentativasDoRun(run));
}

bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada)
{
    (void)hrFrom;
    (void)hrTo;
    if (run.falhou_sync)
        return false;
    try {
        const EnvioDoDia envio = montaEnvioDoDia(dm, idUnidade, cdKeyUnidade, dia, nrPassada);
        for (const QString& recusado : envio.recusados)
            run.appendLine(recusado);
        const QString reply = postWs(wsUrl(WsEndpoint::refreshaDia_L2W), envio.corpo);
        // A reply that is not JSON fails the step like an empty one: counting
        // it as done would leave the day's movements unsent until a later
        // change planned their day again.
        if (isEmptyReply(reply) || !isValidJson(reply)) {
            run.fail(QStringLiteral("ERRO API WEB"));
        } else {
            const ordered_json root = parseReply(reply);
            const ordered_json& e = retorno_ws(root, ReplyAt::First);
            if (jsonInt(e, QStringLiteral("ID_ERRO")) != 0)
                run.fail(QStringLiteral("ERRO API WEB"));
            else
                gravaChavesWeb(run, dm, e, envio);
        }
    } catch (const std::exception& e) {
        run.fail(QStringLiteral("ERRO [") + dia + QStringLiteral("]: ") + QString::fromUtf8(e.what()));
    }
    try {
        dm.desconectaire();
    } catch (...) {
    }
    return !run.falhou_sync;
}
