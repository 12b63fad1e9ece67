#include "core/composition_shares.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

QList<int> percentuaisInteiros(const QList<double>& participacoes)
{
    // In hundredths of a percent: whole numbers from here on.
    std::vector<qint64> centesimos;
    centesimos.reserve(static_cast<std::size_t>(participacoes.size()));
    for (const double p : participacoes)
        centesimos.push_back(std::max<qint64>(0, std::llround(p * 10000.0)));
    const qint64 soma = std::accumulate(centesimos.begin(), centesimos.end(), qint64{0});
    qint64 faltam = (soma + 50) / 100;

    QList<int> inteiros;
    for (const qint64 c : centesimos) {
        inteiros.append(static_cast<int>(c / 100));
        faltam -= c / 100;
    }
    std::vector<int> ordem(centesimos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](int a, int b) { return centesimos[a] % 100 > centesimos[b] % 100; });
    for (std::size_t i = 0; i < ordem.size() && faltam > 0; ++i, --faltam)
        ++inteiros[ordem[i]];
    return inteiros;
}
