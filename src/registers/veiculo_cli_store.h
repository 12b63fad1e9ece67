#pragma once

#include "registers/veiculo_cli.h"
#include "registers/web_first_store.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

class Tdm;

// The vehicle's two-stage store. Stage 1 asks the web service whether it
// knows the plate ("preCadVeiculoCli.php"); stage 2 sends the whole record
// with its linked clients ("cadVeiculoCli.php") and mirrors the reply into
// VEICULOCLI_MARCA, VEICULOCLI_MODELO, VEICULOCLI and VEICULOCLI_CLIFOR.
// Neither stage probes first: an unreachable service is an empty reply.

inline constexpr char kErroAcessoVeiculo[] = "ERRO AO ACESSAR API WEB";

// Stage 1: the plate check. A failure carries its text: "ERRO AO ACESSAR
// API WEB" (empty reply, or one that cannot be read), "ERRO API WEB (Parse
// return)" or the service's DS_ERRO. A plate the service knows comes with
// its fields (id not 0); an unknown one with id 0 and nothing else.
struct ConsultaPlaca {
    bool ok = false;
    QString erro;
    DadosVeiculo dados;
};
ConsultaPlaca consultaPlaca(const QString& placa);

// What the editor holds when it stores.
struct VeiculoCampos {
    QString placa, categoria, classe, marca, modelo, cor, anoFab, anoMod, motorista, observacoes;
    bool ativo = true;
    QList<dados_clis> clientes; // removed ones included; they are not sent
};

// Stage 2's checks, in their order; each failure replaces the one before,
// so the last failing check is the one reported, with the field to focus.
// The class is looked up (on MySQL2) only when the three checks before it
// passed.
struct VerificacaoVeiculo {
    enum Campo { Nenhum, AnoModelo, AnoFabricacao, Marca, Classe };
    QString erro;
    Campo foco = Nenhum;
    int classe = 0; // the class id the category and class names give
    bool ok() const { return erro.isEmpty(); }
};
VerificacaoVeiculo verificaVeiculo(Tdm& dm, const VeiculoCampos& campos);

// The class of the category and class names; 0 when they name none.
int classeVeiculoPorNomes(Tdm& dm, const QString& nomeCategoria, const QString& nomeClasse);

// The store: "cadVeiculoCli.php", result at the root, "ERRO AO ACESSAR API
// WEB" for an empty reply, the JSON validity checked first.
const StoreEndpoint& destinoVeiculoCli();

// The record's keys after the envelope, "CLIFORS" only when a link is left.
nlohmann::ordered_json chavesVeiculoCli(int id, int classe, const VeiculoCampos& campos);

// The local rows from an accepted reply, each committed as it is written:
// the brand and the model under the reply's ids (a row the station holds
// keeps its name, one new to it takes the name typed), the vehicle, then
// the links the reply lists and the removal of the vehicle's
// other links (all of them when the reply lists none). The link ids are
// read strictly as integers before the first link is written, so a reply
// with a link id that is no integer writes no link and removes none. A
// failure raises; the rows committed before it stay.
void gravaVeiculoCli(Tdm& dm, const nlohmann::ordered_json& retorno, int classe, const VeiculoCampos& campos);
