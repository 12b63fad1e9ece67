#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The period of a movement report or export, both days included. One value,
// so that a caller cannot hand the last day where the first is expected.
struct ReportPeriod {
    QDate first;
    QDate last;

    // "Período: dd/mm/yyyy a dd/mm/yyyy", also when both days are the same.
    QString label() const;
};

// The clients a report is restricted to, as the parameter dialog collected
// them (a client chosen twice is there twice); empty means every client.
using ClientIds = QList<int>;

// The restriction of the movement statements: empty for every client, else
// " AND (C.ID_CLIFOR IN (id, id, ...))". The text is written from the
// integers alone, so nothing typed or read elsewhere reaches the statement.
QString clientFilterClause(const ClientIds& clients);

// The ids in decimal joined by ", ", as the dialog's list of clients reads.
QString clientIdsText(const ClientIds& clients);
