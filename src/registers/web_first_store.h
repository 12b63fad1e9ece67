#pragma once

#include "web/web_reply.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

// The web-first store of a register: the record goes to the web service,
// and only the reply the service accepts is written into the local
// database. The register's editor runs its checks (and, where the register
// wants it, the reachability probe) before; this is the exchange and the
// local write after them.

struct StoreEndpoint {
    const char* endpoint = nullptr;      // under url_base_ws ("cadClassCarga.php")
    ReplyAt at = ReplyAt::Root;          // where the reply puts its result
    QString respostaVazia;               // the failure of an empty reply
    bool testaJson = true;               // "ERRO API WEB (Parse return)" before reading
    const char* idKey = nullptr;         // the record's web id in the reply
};

struct StoreOutcome {
    bool ok = false;
    QString erro; // an empty reply's text, "ERRO API WEB (Parse return)" or the service's DS_ERRO
};

// Posts the envelope followed by the record's keys. An accepted reply sets
// id_registro to the web id at once, before anything is written, so that a
// store retried after a failed local write sends that id and the service
// keeps one record; then `grava` writes the local rows from the result.
// A refused, invalid or empty reply writes nothing and leaves id_registro
// alone. A result that cannot be read and a failed write raise.
StoreOutcome gravaNaWeb(const StoreEndpoint& destino, const nlohmann::ordered_json& chaves, int& id_registro,
                        const std::function<void(const nlohmann::ordered_json& retorno)>& grava);

// A timestamp of a reply ("DT_ADD", "DT_UPDATE"): "yyyy-mm-dd hh:nn:ss", read
// with those separators whatever the station's settings. A missing key or a
// text that is no such timestamp raises WebReplyError.
QDateTime dataHoraWs(const nlohmann::ordered_json& retorno, const char* chave);
