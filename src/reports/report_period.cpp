/*
 * Formats a report period as its label and turns a client list into decimal id text and the SQL
 * restriction built from that text.
 */
#include "reports/report_period.h"

#include <QStringList>

QString ReportPeriod::label() const
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Período: ") + first.toString(formato) + QStringLiteral(" a ") + last.toString(formato);
}

QString clientIdsText(const ClientIds& clients)
{
    QStringList ids;
    ids.reserve(clients.size());
    for (int id : clients)
        ids.append(QString::number(id));
    return ids.join(QStringLiteral(", "));
}

QString clientFilterClause(const ClientIds& clients)
{
    if (clients.isEmpty())
        return QString();
    // For example {3, 7} gives " AND (C.ID_CLIFOR IN (3, 7))".
    return QStringLiteral(" AND (C.ID_CLIFOR IN (") + clientIdsText(clients) + QStringLiteral("))");
}
