/*
 * Turns a version reply into the state and messages the version window shows.
 * consulta_versao_janela fills the query from the unit's parameters and the INI station.
 * pesquisa_versao probes reachability, posts the query and hands the reply to
 * situacao_da_resposta, which maps each VersionReplyKind and compares the versions. That last step
 * needs neither database nor network.
 */
#include "sync/version_status.h"

#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "web/web_probe.h"

VersionQuery consulta_versao_janela(Tdm& dm)
{
    VersionQuery query;
    query.idLic = IniFile::toInteger(dm.veire_parametro(ParamDefault::unitIdForVersionQuery));
    query.keyLic = dm.veire_parametro(ParamDefault::unitKeyForVersionQuery);
    query.idUnidadeEstacao = readStationId();
    query.idUnidadeDatabase = IniFile::toInteger(dm.veire_parametro(ParamDefault::unitDatabaseForVersionQuery));
    query.opFirstSync = 0;
    return query;
}

SituacaoVersao situacao_da_resposta(const VersionReply& reply, const QString& versaoInstalada)
{
    SituacaoVersao s;
    switch (reply.kind) {
    case VersionReplyKind::Empty:
        s.estado = EstadoVersao::SemResposta;
        s.mensagem = QStringLiteral("Erro ao carregar informações");
        return s;
    case VersionReplyKind::Refused:
        s.estado = EstadoVersao::Recusada;
        // The service sends line breaks as the two characters backslash and n; they become real
        // newlines for the status line.
        s.mensagem = QString(reply.erro).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        return s;
    case VersionReplyKind::Malformed:
        // For an unreadable reply, estado is left at Verificando and only falha is set.
        s.falha = reply.erro;
        return s;
    case VersionReplyKind::Current:
        break;
    }
    // Shown as three numbers taken from fixed places, a version of another
    // length or with other characters cannot be read: reported, not guessed.
    if (!versao_compacta_valida(reply.versaoAtual)) {
        s.falha = QStringLiteral("Versão atual inválida na resposta: \"%1\"").arg(reply.versaoAtual);
        return s;
    }
    s.versaoAtual = versao_pontuada(reply.versaoAtual);
    // The comparison is on the compact text, so "01002010" against an installed "01002009" gives
    // NovaVersao, whichever of them is newer.
    if (reply.versaoAtual == versaoInstalada) {
        s.estado = EstadoVersao::Atual;
        s.mensagem = QStringLiteral("A versão instalada é a mais recente.");
    } else {
        s.estado = EstadoVersao::NovaVersao;
        s.mensagem = QStringLiteral("Há uma nova versão disponível.");
    }
    return s;
}

SituacaoVersao pesquisa_versao(Tdm& dm, const QString& versaoInstalada)
{
    if (!web_online()) {
        SituacaoVersao s;
        s.estado = EstadoVersao::SemConexao;
        s.mensagem = QStringLiteral("Falha ao pesquisar versão (sem conexão)");
        return s;
    }
    return situacao_da_resposta(consulta_versao(consulta_versao_janela(dm), 2), versaoInstalada);
}
