/*
 * Turns texts typed in Brazilian format into the whole cents, kilograms and percentages a movement
 * stores, and formats stored values back for display. Money and quantity readers go through
 * leLimitado, which refuses a magnitude beyond kMaiorCentavos expressed in reais. kp_percentual is
 * a key filter: it tries the key on the edit's state and lets it through only when the resulting
 * text can still become a share.
 */
#include "movements/movement_money.h"

#include "core/br_number.h"
#include "core/u_utils.h"

#include <QRegularExpression>

#include <cmath>

qint64 centavos(double valor)
{
    return static_cast<qint64>(std::llround(arredonda(static_cast<long double>(valor), 2) * 100.0L));
}

double deCentavos(qint64 c)
{
    return static_cast<double>(c) / 100.0;
}

namespace {

std::optional<double> leLimitado(const QString& texto)
{
    bool ok = false;
    const double valor = parseGroupedBr(texto, &ok);
    // The bound is in reais, 999,999,999.99; a negative amount passes here and is refused only by
    // leCentavosGravaveis.
    if (!ok || std::fabs(valor) > deCentavos(kMaiorCentavos))
        return std::nullopt;
    return valor;
}

} // namespace

std::optional<qint64> leCentavos(const QString& texto)
{
    const std::optional<double> valor = leLimitado(texto);
    if (!valor)
        return std::nullopt;
    return centavos(*valor);
}

std::optional<qint64> leCentavosGravaveis(const QString& texto)
{
    const std::optional<qint64> valor = leCentavos(texto);
    if (!valor || *valor < 0)
        return std::nullopt;
    return valor;
}

std::optional<double> leQuantia(const QString& texto)
{
    const std::optional<double> valor = leLimitado(texto);
    if (!valor)
        return std::nullopt;
    return static_cast<double>(arredonda(*valor, 2));
}

std::optional<qint64> lePesoDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    // Signs and commas are refused before parsing, so "1,5" fails even where the reader would take
    // the comma as a decimal.
    if (t.startsWith(u'+') || t.startsWith(u'-') || t.contains(u','))
        return std::nullopt;
    bool ok = false;
    const double peso = parseGroupedBr(t, &ok);
    if (!ok || peso > static_cast<double>(kMaiorPeso))
        return std::nullopt;
    return static_cast<qint64>(peso);
}

std::optional<int> lePercentual(const QString& texto)
{
    bool ok = false;
    const double valor = parseNumberBr(texto, &ok);
    // The 1e7 bound keeps the int cast in range; any fractional part is refused.
    if (!ok || std::fabs(valor) > 1e7 || valor != std::trunc(valor))
        return std::nullopt;
    return static_cast<int>(valor);
}

namespace {

constexpr int kCemPorCento = 100;

// A share or the start of one: digits, no more than 100, in no more
// characters than the zero the edit starts with followed by "100". Leading
// zeros are no digits of the number ("060" is 60).
bool comecoDePercentual(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{0,4}$"));
    // Empty text matches and toInt gives 0, so Backspace down to nothing is allowed; "0100"
    // passes, "150" and "00050" do not.
    return forma.match(texto).hasMatch() && texto.toInt() <= kCemPorCento;
}

} // namespace

KeyFilterResult kp_percentual(const LineEditState& edit, QChar key)
{
    // A refused key comes back as a null QChar with the edit unchanged.
    if (!comecoDePercentual(insertKey(edit, key).text))
        return {edit, QChar()};
    return {edit, key};
}

QString textoReais(qint64 c)
{
    return QStringLiteral("R$ ") + formatMoney(deCentavos(c));
}

QString textoPercentual(int centesimos)
{
    // 6000 gives "60"; 3333 gives "33,33".
    if (centesimos % 100 == 0)
        return QString::number(centesimos / 100);
    return formatNumberBr(centesimos / 100.0, 2);
}

QString textoTotalComposicao(qint64 percentual)
{
    // -5 gives "-005".
    QString texto = QStringLiteral("%1").arg(std::abs(percentual), 3, 10, QLatin1Char('0'));
    if (percentual < 0)
        texto.prepend(u'-');
    return texto;
}
