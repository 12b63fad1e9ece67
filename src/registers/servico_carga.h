#pragma once

#include "registers/record_document.h"
#include "registers/web_first_store.h"

#include <QString>

#include <nlohmann/json.hpp>

class Tdm;

// The service register: a kind of load with its name, status and up to two
// price rows (companies, price table 1; persons, price table 2), each with
// the price of a load and its fine. The window only moves values between
// these and its controls.

// The document: from "buscaServCarga.php", or off line from SERVICOCARGA and
// its price rows ("ID_SERVICOCARGA", "OP_OFFLINE": 1, "NM_SERVICOCARGA",
// "IDTPPJ", "VLPRPJ", "VLMTPJ", "IDTPPF", "VLPRPF", "VLMTPF", "OP_STATUS").
const RecordSource& fonteServicoCarga();

// The document of a new service: its id 0 and whether the web service was
// reachable when the list built it (off line the editor opens read-only).
QString documentoNovoServico(bool online);

// A decimal text of a document or a reply: "." or "," before the decimals,
// no thousands separator; read the same whatever the station's locale.
double decimalWs(const QString& texto, bool* ok = nullptr);

struct PrecoServico {
    bool tem = false;
    double preco = 0;
    double multa = 0;
};

// The document as the editor reads it. A new service's document (id 0)
// carries its id and "OP_OFFLINE" only; an existing one must carry every key
// (a missing one raises the JSON reader's error naming it).
struct ServicoDoc {
    int id = 0;
    bool offLine = false;
    QString nome; // trimmed
    bool ativo = false;
    PrecoServico pj, pf;
};
ServicoDoc leServicoCarga(const QString& txt_json_reg);

// What the editor holds when it stores: the money texts as typed.
struct ServicoCampos {
    QString nome;
    bool ativo = true;
    bool pj = false;
    QString precoPj, multaPj;
    bool pf = false;
    QString precoPf, multaPf;
};

// The checks, in their order; each failure replaces the one before, so the
// last failing check is the one reported, with the field to focus.
struct VerificacaoServico {
    enum Campo { Nenhum, PrecoPj, MultaPj, PrecoPf, MultaPf, Nome };
    QString erro;
    Campo foco = Nenhum;
    bool ok() const { return erro.isEmpty(); }
};
VerificacaoServico verificaServico(const ServicoCampos& campos);

// The store: "cadServCarga.php", result at the root, "ERRO AO ACESSAR API
// WEB" for an empty reply, the JSON validity checked first.
const StoreEndpoint& destinoServicoCarga();

// The record's keys after the envelope: "PRECOS_PJ" and "PRECOS_PF" only for
// the ticked tables, each price a text with its decimal comma and without
// the thousands separator ("1.234,56" goes as "1234,56").
nlohmann::ordered_json chavesServicoCarga(int id, const ServicoCampos& campos);

// The local rows from an accepted reply, each committed as it is written:
// the service (its name as typed), then per price table the rows the reply
// lists, or the removal of that table's row when the reply leaves the table
// out. A failure raises; the rows committed before it stay.
void gravaServicoCarga(Tdm& dm, const nlohmann::ordered_json& retorno, const QString& nome);
