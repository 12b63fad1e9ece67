#pragma once

#include "registers/u_fselect.h"
#include "registers/veiculo_cli.h"

#include <QList>
#include <QString>

class Tdm;

// The clients a vehicle can be linked to, for the pick dialog of its editor.

// The clause that leaves out inactive clients and every client already in
// the editor's list, removed ones included (they come back only when the
// editor opens again). The ids are the integers of the list.
QString filtroClientesVeiculo(const QList<dados_clis>& clis_veic);

// The rows of the pick dialog under that clause, by name, on MySQL1: the
// key, the name (or the trade name) and the CPF/CNPJ.
QList<SelectRow> clientesParaVincular(Tdm& dm, const QList<dados_clis>& clis_veic);

// The name of a client as the link grid shows it (the trade name when it
// has none); empty when there is no such client.
QString nomeClienteVinculo(Tdm& dm, int idCliFor);

// The links of a known vehicle as its editor opens out: the vehicle's own,
// then those the clerk made before the plate was checked, but for a client
// the vehicle already has; nothing the clerk linked is dropped.
QList<dados_clis> vinculosDoVeiculoConhecido(const QList<dados_clis>& doVeiculo, const QList<dados_clis>& feitos);
