#pragma once

#include "movements/movement_types.h"

#include <QList>

// The nine payment forms of the receipt combos, in their display order
// (Boleto first). The program does not read FORMAPAGTO to build them; that
// table's ids must agree with these.
const QList<FormaPagtoItem>& formasPagtoFixas();
