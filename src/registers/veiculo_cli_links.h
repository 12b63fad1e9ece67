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
