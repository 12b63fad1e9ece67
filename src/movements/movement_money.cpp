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
    if (t.startsWith(u'+') || t.startsWith(u'-') || t.contains(u','))
        return std::nullopt;
    bool ok = false;
    const double peso = parseGroupedBr(t, &ok);
    if (!ok || peso > static_cast<double>(kMaiorPeso))
        return std::nullopt;
    return static_cast<qint64>(peso);
}

std::optional<int> leCentesimos(const QString& texto)
{
    bool ok = false;
    const double valor = parseNumberBr(texto, &ok);
    if (!ok || std::fabs(valor) > 1e7)
        return std::nullopt;
    return static_cast<int>(std::llround(arredonda(static_cast<long double>(valor), 2) * 100.0L));
}

namespace {

constexpr int kCemPorCentoEmCentesimos = 10000;

// A share or the start of one: digits, then a comma and at most two
// decimals, no more than 100 in all. Leading zeros are no digits of the
// number ("060" is 60).
bool comecoDePercentual(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^0*([0-9]{0,3})(?:,([0-9]{0,2}))?$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return false;
    const int inteiro = m.captured(1).toInt();
    const int decimais = m.captured(2).leftJustified(2, u'0').toInt();
    return inteiro * 100 + decimais <= kCemPorCentoEmCentesimos;
}

} // namespace

KeyFilterResult kp_percentual(const LineEditState& edit, QChar key)
{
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
    if (centesimos % 100 == 0)
        return QString::number(centesimos / 100);
    return formatNumberBr(centesimos / 100.0, 2);
}

QString textoTotalComposicao(qint64 centesimos)
{
    const qint64 inteiro = centesimos / 100;
    QString texto = QStringLiteral("%1").arg(std::abs(inteiro), 3, 10, QLatin1Char('0'));
    if (centesimos < 0)
        texto.prepend(u'-');
    if (centesimos % 100 != 0)
        texto += QStringLiteral(",%1").arg(std::abs(centesimos % 100), 2, 10, QLatin1Char('0'));
    return texto;
}
