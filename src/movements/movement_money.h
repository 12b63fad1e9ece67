#pragma once

#include "ui/key_filter.h"

#include <QList>
#include <QString>

#include <optional>

// Money as the movement window counts it: every amount rounded to cents with
// arredonda and then summed as whole cents, so totals never drift by a
// float's last bit. Texts are read with the Brazilian number reader
// (core/br_number.h), whatever the workstation's regional settings.

qint64 centavos(double valor);
double deCentavos(qint64 centavos);

// The largest amount, quantity and weight a movement keeps: nine whole
// digits, as many as the money masks type, which the movement's columns
// hold to the cent and whose sums never overflow.
inline constexpr qint64 kMaiorCentavos = 99'999'999'999;
inline constexpr qint64 kMaiorPeso = 999'999'999;

// A money or quantity text ("1.250,00"): "." only as thousands grouping
// (parseGroupedBr), decimal comma. Nothing when it does not read as such a
// number or lies beyond the bound above.
std::optional<qint64> leCentavos(const QString& texto);
std::optional<double> leQuantia(const QString& texto);

// A weight typed in kg ("12500", "12.500"): a whole number from 0 to
// kMaiorPeso; nothing for anything else (a sign, a fraction, "1.5").
std::optional<qint64> lePesoDigitado(const QString& texto);

// A composition share: a whole percentage ("60"). Nothing when the text is
// not a whole number ("33,33", "33.5", "x"): the day upload carries each
// share as "0.00", which holds a whole percentage exactly and no finer one.
std::optional<int> lePercentual(const QString& texto);

// The mask of a composition share's edit: a whole percentage from 0 to 100
// ("100", "5") in at most four digits ("0100": the edit starts at "0"). A
// key, Backspace included, reaches the edit only when the text it leaves is
// still such a share or the start of one; a paste the mask cannot hold whole
// ("150", "-5", "00050") leaves the text as it was.
KeyFilterResult kp_percentual(const LineEditState& edit, QChar key);

// "R$ " + "#,##0.00".
QString textoReais(qint64 centavos);
// A share in hundredths as the ticket prints it: whole percentages as plain
// digits ("60"), others with the decimal comma ("33,33").
QString textoPercentual(int centesimos);
// The composition total of whole percentages as "000" ("005", "100").
QString textoTotalComposicao(qint64 percentual);

// An amount the store takes: a money text that reads (leCentavos) and is
// not below zero.
std::optional<qint64> leCentavosGravaveis(const QString& texto);

// The totals of the values area: to receive (service value + fine),
// received (the receipts) and the change (received - to receive). An amount
// the store would not take is counted in no total: a total that needs it
// stays 0 and says so (valorLegivel, recebimentosIlegiveis, legiveis).
struct TotaisMovimento {
    qint64 receber = 0;
    qint64 recebido = 0;
    qint64 troco = 0;
    bool valorLegivel = true;
    QList<int> recebimentosIlegiveis; // the rows, from 0

    bool recebidoLegivel() const { return recebimentosIlegiveis.isEmpty(); }
    bool legiveis() const { return valorLegivel && recebidoLegivel(); }
};
