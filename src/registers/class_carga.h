#pragma once

#include "registers/record_document.h"
#include "registers/web_first_store.h"

#include <QString>

#include <nlohmann/json.hpp>

class Tdm;

// The load-class register: its document, its store request and its local
// row. The windows only move values between these and their controls.

// The document: from "buscaClassCarga.php", or off line from CLASS_CARGA
// ("ID_CLASS_CARGA", "DS_CLASS_CARGA", "OP_STATUS", "OP_OFFLINE": 1).
const RecordSource& fonteClasseCarga();

// The document as the editor reads it; a missing key raises the JSON
// reader's error naming it.
struct ClasseCargaDoc {
    int id = 0;
    QString nome; // trimmed
    bool ativa = false;
    bool offLine = false;
};
ClasseCargaDoc leClasseCarga(const QString& txt_json_reg);

// The store: "cadClassCarga.php", result at the root, "ERRO AO GRAVAR" for
// an empty reply, read without the JSON validity test first.
const StoreEndpoint& destinoClasseCarga();

// The record's keys after the envelope: "ID_CLASS_CARGA" (0 for a new
// class), "DS_CLASS_CARGA" (the trimmed name), "OP_STATUS".
nlohmann::ordered_json chavesClasseCarga(int id, const QString& nome, bool ativa);

// The local row from an accepted reply: its id, status and timestamps; the
// name as typed (trimmed), whatever the reply holds. Committed on tr2, the
// connection closed afterwards, also on failure.
void gravaClasseCarga(Tdm& dm, const nlohmann::ordered_json& retorno, const QString& nome);
