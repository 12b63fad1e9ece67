/*
 * Builds the record document an editor opens and checks the register service's replies.
 * criaDocumentoRegistro picks the source: with the service online, it posts the request envelope
 * plus the record's id to the fetch endpoint and keeps the reply text once leRespostaBusca passes
 * it. Otherwise it serialises the register's local document inside a connection bracket.
 * filhosLocais runs child-row queries for those local documents, and the remaining helpers parse a
 * document's text and read its keys.
 */
#include "registers/record_document.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "web/info_estacao.h"
#include "web/web_probe.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

namespace {

const QString kErroAcesso = QStringLiteral("ERRO AO ACESSAR API WEB");

RecordDocument daWeb(const RecordSource& fonte, int id)
{
    // The envelope comes first and the id key is appended after it; ordered_json keeps that key
    // order in the posted text.
    nlohmann::ordered_json pedido = envelopeRegistro();
    pedido[fonte.idKey] = id;
    const QString resposta = postWs(wsUrl(fonte.endpoint), pedido);
    RecordDocument doc;
    const RespostaBusca lida = leRespostaBusca(resposta);
    // On failure ok stays false and txt_json_reg stays empty; only txt_erro is filled.
    if (!lida.ok) {
        doc.txt_erro = lida.erro;
        return doc;
    }
    // The reply as received, blanks and all: the editor trims only to test
    // whether it is empty.
    doc.ok = true;
    doc.txt_json_reg = resposta;
    return doc;
}

} // namespace

RespostaBusca leRespostaBusca(const QString& resposta)
{
    RespostaBusca lida;
    // The checks run from cheapest to dearest: empty reply, then text that is not JSON, then a
    // full parse and the service's own error.
    if (isEmptyReply(resposta)) {
        lida.erro = kErroAcesso;
        return lida;
    }
    if (!isValidJson(resposta)) {
        lida.erro = QStringLiteral("ERRO API WEB (Parse return)");
        return lida;
    }
    // Any std::exception from parsing or from reaching the result is reported as the access error
    // instead of leaving the function.
    try {
        const nlohmann::ordered_json raiz = parseReply(resposta);
        const nlohmann::ordered_json& retorno = retorno_ws(raiz, ReplyAt::Root);
        const ErroWs erro = erroWs(retorno);
        if (!erro.ok()) {
            lida.erro = erro.dsErro;
            return lida;
        }
        lida.retorno = retorno;
    } catch (const std::exception&) {
        lida.erro = kErroAcesso;
        return lida;
    }
    // ok is set only after the try block, so every failing path returns with ok false.
    lida.ok = true;
    return lida;
}

nlohmann::ordered_json envelopeRegistro()
{
    datainfo info;
    fillStationFromIni(info);
    fillUnitFromParameters(info);
    return identidade_ws(info);
}

RecordDocument criaDocumentoRegistro(Tdm& dm, const RecordSource& fonte, int id)
{
    if (web_online())
        return daWeb(fonte, id);
    RecordDocument doc;
    {
        // The bracket's scope closes before ok is set, so the connection is released as soon as
        // the document text is built.
        DmBracket bracket(dm);
        doc.txt_json_reg = QString::fromStdString(jsonText(fonte.documentoLocal(dm, id)));
    }
    doc.ok = true;
    return doc;
}

nlohmann::ordered_json filhosLocais(Tdm& dm, const QString& sql, const char* parametro, qint64 idPai,
                                    const std::function<nlohmann::ordered_json(const fb::Query&)>& linha)
{
    fb::Query& q = dm.MySQL2;
    // Closed first so a query left open by an earlier call, or by a linha that threw, does not get
    // in the way of the new statement.
    q.close();
    q.setSql(sql);
    q.paramByName(QLatin1String(parametro)).setInteger(idPai);
    q.open();
    nlohmann::ordered_json lista = nlohmann::ordered_json::array();
    for (; !q.eof(); q.next())
        lista.push_back(linha(q));
    q.close();
    return lista;
}

nlohmann::ordered_json leDocumento(const QString& txt_json_reg)
{
    return parseReply(txt_json_reg);
}

int documentoInt(const nlohmann::ordered_json& documento, const char* chave)
{
    return jsonInt(documento, QLatin1String(chave));
}

QString documentoTexto(const nlohmann::ordered_json& documento, const char* chave)
{
    return jsonString(documento, QLatin1String(chave));
}
