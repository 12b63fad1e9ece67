#pragma once

#include "movements/movement_money.h"
#include "movements/movement_types.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The checks of grava_mov, without the window: every check runs and each
// failing one overwrites the message, so the text is that of the last
// failing check, in this order: the weights (only when the exit is
// launched), the change, the quantity, the value, the composition, the
// classes, the receipts, their payment forms, the service and the exit's
// time against the entry and the store's moment (only when the exit is
// launched). Nothing is written unless all pass.
struct Conferencia {
    QString erro; // empty: every check passed
    MovimentoGravavel movimento;
    // The exit lies before the entry: the exit date is the field to mend.
    bool saidaAntesDaEntrada = false;
    // The exit lies after the moment of the store: the exit time is the
    // field to mend.
    bool saidaDepoisDeAgora = false;
    bool ok() const { return erro.isEmpty(); }
};

// The exit compared with the entry at the precision the window shows them,
// the minute: an exit in an earlier minute comes before the entry. An exit
// in the entry's own minute is no earlier; it is stored no earlier than
// the entry's second.
bool saidaAntesDaEntrada(const QDateTime& entrada, const QDateTime& saida);

// An exit not made yet: in a minute later than the store's. An exit in the
// entry's minute never counts as one, so that "agora" is taken even when
// another station's clock, ahead of this one, stamped the entry.
bool saidaDepoisDeAgora(const QDateTime& entrada, const QDateTime& saida, const QDateTime& agora);

Conferencia confereMovimento(const MovimentoDigitado& digitado);

// The totals from the value, the fine and the receipt rows; an amount the
// store refuses (unreadable, below zero) is counted in none of them.
TotaisMovimento calculaTotais(const QString& valor, qint64 multaCentavos, const QList<QString>& recebimentos);

// The net weight by the direction: entry - exit for "Entrada", exit - entry
// for "Saída".
double pesoLiquido(bool tipoEntrada, double pesoEntrada, double pesoSaida);

// The composition total of the shares that read as whole percentages;
// summed in 64 bits, so no count of rows of any typed size overflows it.
qint64 somaComposicao(const QList<QString>& percentuais);
