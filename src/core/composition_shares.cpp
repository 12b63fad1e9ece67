/*
 * Turns shares given as fractions of one into whole percentages whose sum is the shares' sum
 * rounded to a whole percent. Any invalid share refuses the whole list; leftover points go to the
 * largest remainders.
 */
#include "core/composition_shares.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A share in hundredths of a percent.
double centesimosDe(double participacao)
{
    return participacao * 10000.0;
}

} // namespace

bool participacaoValida(double participacao)
{
    const double c = centesimosDe(participacao);
    // The half-hundredth margins let a share round to 0 through 10000; NaN and infinities fail.
    return std::isfinite(c) && c > -0.5 && c < 10000.5;
}

std::optional<QList<int>> percentuaisInteiros(const QList<double>& participacoes)
{
    if (!std::all_of(participacoes.cbegin(), participacoes.cend(), participacaoValida))
        return std::nullopt;
    // In hundredths of a percent: whole numbers from here on, each 0 to 10000.
    std::vector<qint64> centesimos;
    centesimos.reserve(static_cast<std::size_t>(participacoes.size()));
    for (const double p : participacoes)
        centesimos.push_back(std::llround(centesimosDe(p)));
    const qint64 soma = std::accumulate(centesimos.begin(), centesimos.end(), qint64{0});
    // The total to reach. Subtracting each truncated percent below leaves the points still to hand
    // out.
    qint64 faltam = (soma + 50) / 100;

    QList<int> inteiros;
    for (const qint64 c : centesimos) {
        inteiros.append(static_cast<int>(c / 100));
        faltam -= c / 100;
    }
    std::vector<int> ordem(centesimos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // Three shares of 0.3333: 3333 each, sum 9999, target 100, truncated 33 each, one left. The
    // remainders tie, and the stable sort keeps input order, giving 34, 33, 33.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](int a, int b) { return centesimos[a] % 100 > centesimos[b] % 100; });
    for (std::size_t i = 0; i < ordem.size() && faltam > 0; ++i, --faltam)
        ++inteiros[ordem[i]];
    return inteiros;
}
