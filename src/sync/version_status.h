#pragma once

#include "sync/version_check.h"

#include <QString>

class Tdm;

// What the version window finds out when it asks the web service, kept apart
// from the window so a test reads it without one.

enum class EstadoVersao {
    Verificando, // the design state, kept when the reply could not be read
    SemConexao,  // the reachability probe failed
    SemResposta, // an empty reply
    Recusada,    // ID_ERRO other than 0
    Atual,       // the installed version is the current one
    NovaVersao,  // another version is offered (newer or older alike)
};

struct SituacaoVersao {
    EstadoVersao estado = EstadoVersao::Verificando;
    QString mensagem;    // the status line; a refusal's "\n" pairs are line breaks
    QString versaoAtual; // the reply's version in dotted form (Atual, NovaVersao)
    QString falha;       // a reply that could not be read: the error box's text
};

// The window's query: the unit's parameters (9999, "QWPLMN", 9999 when
// missing), the station of the INI file, OP_FIRST_SYNC 0.
VersionQuery consulta_versao_janela(Tdm& dm);

// Probes, queries (JSON indented by two blanks) and compares the reply's
// version as text with the installed compact version.
SituacaoVersao pesquisa_versao(Tdm& dm, const QString& versaoInstalada);

// The state a reply gives, without the probe and the query.
SituacaoVersao situacao_da_resposta(const VersionReply& reply, const QString& versaoInstalada);
