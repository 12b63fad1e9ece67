#pragma once

#include "reports/report_period.h"

#include <QString>

namespace fb {
class Query;
}

// The statements of the exports and of the period report. The movement
// statements read the valid movements whose entry day lies in the period
// (:DATAFROM and :DATATO); the client restriction is written from integers
// (clientFilterClause) and nothing else is pasted into them.
namespace MovementStatements {

QString clientes();  // the client list, active clients by name
QString veiculos();  // the vehicle list, active vehicles with a class, by id

// The sheets of the period workbook.
QString movimento(const ClientIds& clients);
// The export passes no clients: there the restriction is the first sheet's
// only. The e-mailed workbook restricts it as its first sheet.
QString movClassificacao(const ClientIds& clients);
QString movFormaPagto();    // every client, also the movements still in the yard

// The first sheet of the e-mailed workbook: the quantity to three places and
// the site address kept when one of its parts is missing.
QString movimentoEnviado(const ClientIds& clients);

// The five summaries of the period report. Each name they sort by is
// selected COLLATE WIN_PTBR, as in the register lists and the client
// workbook, so the paper reads in the order a Brazilian reads names (blind
// to case and accents), not in character-code order.
QString resumoClientes(const ClientIds& clients);
QString resumoDivisoes(const ClientIds& clients);
QString resumoComposicao(const ClientIds& clients);
QString clienteDivisao(const ClientIds& clients);
QString clienteClassificacao(const ClientIds& clients);

// Sets :DATAFROM and :DATATO.
void bindPeriod(fb::Query& query, const ReportPeriod& period);

} // namespace MovementStatements
