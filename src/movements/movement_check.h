#pragma once

#include "movements/movement_money.h"
#include "movements/movement_types.h"

#include <QString>

#include <optional>

// The checks of grava_mov, without the window: every check runs and each
// failing one overwrites the message, so the text is that of the last
// failing check, in this order: the weights (only when the exit is
// launched), the change, the quantity, the value, the composition, the
// classes, the receipts, their payment forms and the service. Nothing is
// written unless all pass.
struct Conferencia {
    QString erro; // empty: every check passed
    MovimentoGravavel movimento;
    bool ok() const { return erro.isEmpty(); }
};

Conferencia confereMovimento(const MovimentoDigitado& digitado);

// The totals from the value, the fine and the receipt rows; a receipt text
// that does not read as a number counts as nothing (the store refuses it).
TotaisMovimento calculaTotais(const QString& valor, qint64 multaCentavos, const QList<QString>& recebimentos);

// The net weight by the direction: entry - exit for "Entrada", exit - entry
// for "Saída".
double pesoLiquido(bool tipoEntrada, double pesoEntrada, double pesoSaida);

// The composition total in hundredths of the shares that read as numbers.
int somaComposicao(const QList<QString>& percentuais);
