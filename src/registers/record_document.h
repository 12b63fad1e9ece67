#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

class Tdm;
namespace fb {
class Query;
}

// The record document of a register: the JSON text an editor opens, built
// by the register's list. With the web service reachable it is the
// service's reply to the register's fetch, exactly as received; without
// it, it is built from the local rows, carries "OP_OFFLINE": 1 and the
// editor opens read-only.

// Where a register's document comes from.
struct RecordSource {
    const char* endpoint = nullptr; // the fetch, under url_base_ws ("buscaClassCarga.php")
    const char* idKey = nullptr;    // the key that carries the record's id ("ID_CLASS_CARGA")
    // The document from the local rows, ending with "OP_OFFLINE": 1; it runs
    // inside a connection bracket. An id without a row gives zeros and
    // empty texts.
    std::function<nlohmann::ordered_json(Tdm& dm, int id)> documentoLocal;
};

// The child rows of a document built from the local rows: `sql` run on
// MySQL2 with the record's id bound to `parametro`, each row made an element
// by `linha`; an empty array when there are none.
nlohmann::ordered_json filhosLocais(Tdm& dm, const QString& sql, const char* parametro, qint64 idPai,
                                    const std::function<nlohmann::ordered_json(const fb::Query&)>& linha);

struct RecordDocument {
    bool ok = false;
    QString txt_json_reg; // the document
    QString txt_erro;     // why there is none
};

// A register fetch's reply as the editors read it: its result (at the root)
// once the reply passed, or why it did not: "ERRO AO ACESSAR API WEB" (empty
// reply, or a reply that cannot be read), "ERRO API WEB (Parse return)" (not
// JSON) or the service's DS_ERRO.
struct RespostaBusca {
    bool ok = false;
    QString erro;
    nlohmann::ordered_json retorno;
};
RespostaBusca leRespostaBusca(const QString& resposta);

// Probes the web service, then fetches the record from it or builds it
// from the local rows. The failures of the fetch come back as txt_erro:
// "ERRO AO ACESSAR API WEB" (empty reply, or a reply that cannot be read),
// "ERRO API WEB (Parse return)" (not JSON) or the service's DS_ERRO.
RecordDocument criaDocumentoRegistro(Tdm& dm, const RecordSource& fonte, int id);

// The envelope that begins a register request, read afresh from its
// sources (the INI file, PARAMETRO, the device id) at the moment of the request.
nlohmann::ordered_json envelopeRegistro();

// A key of a document the editor needs: a missing key raises the JSON
// reader's error, which names the missing element.
int documentoInt(const nlohmann::ordered_json& documento, const char* chave);
QString documentoTexto(const nlohmann::ordered_json& documento, const char* chave);

// The document's text: the reply text as it stands, or the compact JSON of
// the local document.
nlohmann::ordered_json leDocumento(const QString& txt_json_reg);
