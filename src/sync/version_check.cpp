/*
 * Builds the version query's body, fills it for the start-up check, posts it and turns the reply
 * text into a VersionReply, with helpers that check and dot the 8-digit version. consulta_versao
 * chains corpo_consulta_versao, postWs and le_resposta_versao. The reply is tested in steps: first
 * emptiness, then JSON validity, then the service's own error. Each failure therefore gets its own
 * kind and message.
 */
#include "sync/version_check.h"

#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

nlohmann::ordered_json corpo_consulta_versao(const VersionQuery& query)
{
    // ordered_json keeps keys in insertion order, so the body carries them in the order they are
    // assigned below.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["ID_LIC"] = query.idLic;
    body["KEY_LIC"] = query.keyLic.toStdString();
    body["ID_UNIDADE_ESTACAO"] = query.idUnidadeEstacao;
    body["ID_UNIDADE_DATABASE"] = query.idUnidadeDatabase;
    body["OP_FIRST_SYNC"] = query.opFirstSync;
    body["ID_MODULO"] = query.idModulo;
    return body;
}

VersionQuery consulta_versao_inicio(Tdm& dm, int estadoTela, int idUnidadeEstacao, int firstSync)
{
    VersionQuery query;
    query.idUnidadeEstacao = idUnidadeEstacao;
    query.opFirstSync = firstSync;
    if (estadoTela != 0) {
        query.idLic = IniFile::toInteger(dm.veire_parametro(ParamDefault::unitIdForVersionQuery));
        query.keyLic = dm.veire_parametro(ParamDefault::unitKeyForVersionQuery);
        query.idUnidadeDatabase = IniFile::toInteger(dm.veire_parametro(ParamDefault::unitDatabaseForVersionQuery));
    }
    return query;
}

VersionReply le_resposta_versao(const QString& reply)
{
    VersionReply result;
    // An empty reply keeps kind Empty, the struct's default, with only the message set.
    if (isEmptyReply(reply)) {
        result.erro = QStringLiteral("Erro ao carregar informações");
        return result;
    }
    if (!isValidJson(trimReply(reply))) {
        result.kind = VersionReplyKind::Malformed;
        result.erro = QStringLiteral("Erro ao carregar informações (json inválido)");
        return result;
    }
    try {
        const nlohmann::ordered_json root = parseReply(reply);
        // A reply without the expected nesting or key throws here; the catch below turns the
        // exception's text into a Malformed result.
        const nlohmann::ordered_json& retorno = retorno_ws(root, ReplyAt::FirstOfFirst);
        const ErroWs erro = erroWs(retorno);
        if (!erro.ok()) {
            result.kind = VersionReplyKind::Refused;
            result.erro = erro.dsErro;
            return result;
        }
        result.versaoAtual = jsonString(retorno, QStringLiteral("VERSAO_ATUAL"));
        result.ok = true;
        result.kind = VersionReplyKind::Current;
    } catch (const std::exception& e) {
        result.kind = VersionReplyKind::Malformed;
        result.erro = QString::fromUtf8(e.what());
    }
    return result;
}

VersionReply consulta_versao(const VersionQuery& query, int indent)
{
    return le_resposta_versao(
        postWs(wsUrl(WsEndpoint::infoVersion), jsonText(corpo_consulta_versao(query), indent)));
}

bool versao_compacta_valida(const QString& versao)
{
    if (versao.size() != 8)
        return false;
    for (const QChar c : versao)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString versao_pontuada(const QString& v)
{
    if (!versao_compacta_valida(v))
        return v;
    // Positions 0-1, 2-4 and 5-7 each go through toInt, which drops leading zeros: "12345678"
    // gives "12.345.678".
    return QStringLiteral("%1.%2.%3").arg(v.mid(0, 2).toInt()).arg(v.mid(2, 3).toInt()).arg(v.mid(5, 3).toInt());
}
