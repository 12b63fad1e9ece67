#pragma once

#include <QString>

#include <nlohmann/json.hpp>

class Tdm;

// The version query of the start-up check: what is sent to
// "/ws/infoVersion.php" and how its reply reads. The query's body is not the
// request envelope: it carries six keys of its own.

struct VersionQuery {
    int idLic = 9999;             // pID_UNIDADE
    QString keyLic = QStringLiteral("QWPLMN"); // pCD_KEY_UNIDADE
    int idUnidadeEstacao = 0;     // INI InfoDispositivo/ID_UNIDADE_ESTACAO
    int idUnidadeDatabase = 9999; // pID_UNIDADE_DATABASE
    int opFirstSync = 1;          // INI Controls/FirstSync
    int idModulo = 4;             // this program
};

// ID_LIC, KEY_LIC, ID_UNIDADE_ESTACAO, ID_UNIDADE_DATABASE, OP_FIRST_SYNC,
// ID_MODULO, in this order.
nlohmann::ordered_json corpo_consulta_versao(const VersionQuery& query);

// The query of the start-up check. A station that is not configured (screen
// state 0) asks with the placeholders 9999, "QWPLMN" and 9999; a configured
// one with its unit's parameters (the same placeholders when missing).
VersionQuery consulta_versao_inicio(Tdm& dm, int estadoTela, int idUnidadeEstacao, int firstSync);

// What a reply turned out to be: the start-up check shows every failure on
// the message line, the version window tells them apart.
enum class VersionReplyKind {
    Current,   // ID_ERRO 0 with VERSAO_ATUAL
    Empty,     // nothing came back
    Refused,   // ID_ERRO other than 0
    Malformed, // not JSON, or a key missing
};

struct VersionReply {
    bool ok = false;     // ID_ERRO 0
    QString erro;        // the message when not ok
    QString versaoAtual; // VERSAO_ATUAL when ok
    VersionReplyKind kind = VersionReplyKind::Empty;
};

// Reads the reply (its result object at root[0][0]): an empty reply gives
// "Erro ao carregar informações", a text that is not JSON "Erro ao carregar
// informações (json inválido)", a refusal its DS_ERRO, and a reply that lacks
// a key the message that says which.
VersionReply le_resposta_versao(const QString& reply);

// Posts the query and reads the reply; the start-up check sends compact JSON
// (indent -1), the version window indents by two blanks.
VersionReply consulta_versao(const VersionQuery& query, int indent = -1);

// Whether a version text has the compact form: exactly 8 digits.
bool versao_compacta_valida(const QString& versao);

// The reply's 8-digit version shown as three numbers joined by dots
// ("01002010" is "1.2.10"); the text itself when it is not 8 digits.
QString versao_pontuada(const QString& versaoCompacta);
