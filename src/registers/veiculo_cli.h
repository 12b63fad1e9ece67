#pragma once

#include "registers/record_document.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

class Tdm;

// The vehicle register: its record document and the reference lists its
// editor offers. The two-stage store is in veiculo_cli_store.h, the linked
// clients in veiculo_cli_links.h; the window only moves values between
// these and its controls.

// A client linked to the vehicle. A link added since the editor opened has
// no web id yet (0); a link removed in the grid stays, marked, until the store.
struct dados_clis {
    int ID_VEICULOCLI_CLIFOR = 0;
    int ID_CLIFOR = 0;
    QString NM_CLIFOR;
    bool removido = false;
};

// The document: from "buscaVeiculoCli.php", or off line from VEICULOCLI with
// its class, model and brand, "OP_OFFLINE": 1, and "VEICS" (the links with
// the clients' names) when the vehicle has any.
const RecordSource& fonteVeiculoCli();

// The fields of a vehicle as a document or the plate check gives them.
struct DadosVeiculo {
    int id = 0;
    QString placa; // trimmed
    int categoria = 0;
    int classe = 0;
    QString marca, modelo, cor, motorista, anoFab, anoMod, observacoes;
    bool ativo = false;
};

// The fields after the id and the plate, from a document or the plate
// check's reply; a missing key raises the JSON reader's error naming it.
DadosVeiculo leDadosVeiculo(const nlohmann::ordered_json& origem);

struct VeiculoDoc {
    DadosVeiculo dados;
    bool offLine = false;
    QList<dados_clis> clientes; // "VEICS", in order; empty without the key
};

// The document as the editor reads it; every key but "VEICS" must be there
// (a missing one raises the JSON reader's error naming it).
VeiculoDoc leVeiculoCli(const QString& txt_json_reg);

// One entry of a reference list.
struct ItemLista {
    int id = 0;
    QString nome;
};

// The editor's four lists, each read on MySQL2 in its own connection
// bracket: categories and classes by id, brands by name as a Brazilian reads
// it (blind to case and accents, as the register lists), models by id. A
// name that matches no category or brand gives an empty list.
QList<ItemLista> categoriasVeiculo(Tdm& dm);
QList<ItemLista> classesVeiculo(Tdm& dm, const QString& nomeCategoria);
QList<ItemLista> marcasVeiculo(Tdm& dm);
QList<ItemLista> modelosVeiculo(Tdm& dm, const QString& nomeMarca);
