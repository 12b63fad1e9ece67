/*
 * Fills PeriodReportData by running the five summary statements in turn, each on its own data set,
 * with the period bound. run drives a query row by row into a callback; lineOf reads a row's plain
 * sums, and addToGroups folds the client-ordered rows of sets 4 and 5 into one group per client.
 * The transactions still active are committed at the end.
 */
#include "reports/period_report.h"

#include "core/dm_bracket.h"
#include "core/param_keys.h"
#include "core/u_dm.h"
#include "reports/movement_statements.h"

#include <functional>

namespace {

void run(fb::Query& q, const QString& sql, const ReportPeriod& period, const std::function<void(fb::Query&)>& linha)
{
    // Closed first so a data set left open by an earlier use can take new SQL.
    q.close();
    q.setSql(sql);
    MovementStatements::bindPeriod(q, period);
    q.open();
    while (!q.eof()) {
        linha(q);
        q.next();
    }
    q.close();
}

ReportLine lineOf(const fb::Query& q, const char* nome)
{
    ReportLine l;
    l.nome = q.fieldByName(QLatin1String(nome)).asString();
    // lineOf reads the plain sums QTMOV2, PSMOV2 and VLMOV, not the signed QTMOV or PSMOV.
    l.quantidade = q.fieldByName(QStringLiteral("QTMOV2")).asFloat();
    l.peso = q.fieldByName(QStringLiteral("PSMOV2")).asFloat();
    l.valor = q.fieldByName(QStringLiteral("VLMOV")).asFloat();
    return l;
}

// Sets 4 and 5: a group per client, its sums from the window columns.
void addToGroups(QList<ReportGroup>& grupos, qint64& ultimo, const fb::Query& q, const char* nome)
{
    const qint64 cliente = q.fieldByName(QStringLiteral("ID_CLIFOR")).asInteger();
    // A new group starts at each change of client key; the statements order by name and then key,
    // so one client's rows arrive together.
    if (grupos.isEmpty() || cliente != ultimo) {
        ReportGroup g;
        g.nome = q.fieldByName(QStringLiteral("NM_CLIFOR")).asString();
        g.quantidade = q.fieldByName(QStringLiteral("QTMOV2T")).asFloat();
        g.peso = q.fieldByName(QStringLiteral("PSMOV2T")).asFloat();
        g.valor = q.fieldByName(QStringLiteral("VLMOVT")).asFloat();
        grupos.append(g);
        ultimo = cliente;
    }
    grupos.last().linhas.append(lineOf(q, nome));
}

} // namespace

PeriodReportData loadPeriodReport(Tdm& dm, const ReportPeriod& period, const ClientIds& clients)
{
    PeriodReportData data;
    data.firma = dm.veire_parametro_uni(ParamUniDefault::firmNameElsewhere);
    data.periodo = period.label();
    DmBracket bracket(dm);
    run(dm.queryR1, MovementStatements::resumoClientes(clients), period, [&](fb::Query& q) {
        ReportLine l = lineOf(q, "NM_CLIFOR");
        l.documento = q.fieldByName(QStringLiteral("CPFCNPJ")).asString();
        data.clientes.append(l);
    });
    run(dm.queryR2, MovementStatements::resumoDivisoes(clients), period,
        [&](fb::Query& q) { data.divisoes.append(lineOf(q, "NM_SERVICOCARGA")); });
    run(dm.queryR3, MovementStatements::resumoComposicao(clients), period,
        [&](fb::Query& q) { data.composicao.append(lineOf(q, "DS_CLASS_CARGA")); });
    // Shared by sets 4 and 5 without reset; the first row of set 5 still opens a group because
    // that list is empty then.
    qint64 ultimo = 0;
    run(dm.queryR4, MovementStatements::clienteDivisao(clients), period,
        [&](fb::Query& q) { addToGroups(data.clienteDivisao, ultimo, q, "NM_SERVICOCARGA"); });
    run(dm.queryR5, MovementStatements::clienteClassificacao(clients), period,
        [&](fb::Query& q) { addToGroups(data.clienteClassificacao, ultimo, q, "DS_CLASS_CARGA"); });
    for (fb::Transaction* tr : {&dm.tr1, &dm.tr2, &dm.tr3, &dm.tr4, &dm.tr5})
        if (tr->active())
            tr->commit();
    return data;
}
