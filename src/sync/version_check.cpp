#include "sync/version_check.h"

#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

nlohmann::ordered_json corpo_consulta_versao(const VersionQuery& query)
{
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
    if (isEmptyReply(reply)) {
        result.erro = QStringLiteral("Erro ao carregar informações");
        return result;
    }
    if (!isValidJson(trimReply(reply))) {
        result.erro = QStringLiteral("Erro ao carregar informações (json inválido)");
        return result;
    }
    try {
        const nlohmann::ordered_json root = parseReply(reply);
        const nlohmann::ordered_json& retorno = retorno_ws(root, ReplyAt::FirstOfFirst);
        const ErroWs erro = erroWs(retorno);
        if (!erro.ok()) {
            result.erro = erro.dsErro;
            return result;
        }
        result.versaoAtual = jsonString(retorno, QStringLiteral("VERSAO_ATUAL"));
        result.ok = true;
    } catch (const std::exception& e) {
        result.erro = QString::fromUtf8(e.what());
    }
    return result;
}

VersionReply consulta_versao(const VersionQuery& query)
{
    return le_resposta_versao(postWs(wsUrl(WsEndpoint::infoVersion), jsonText(corpo_consulta_versao(query))));
}

QString versao_pontuada(const QString& v)
{
    if (v.size() != 8)
        return v;
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    const int major = v.mid(0, 2).toInt(&ok1);
    const int minor = v.mid(2, 3).toInt(&ok2);
    const int release = v.mid(5, 3).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return v;
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}
