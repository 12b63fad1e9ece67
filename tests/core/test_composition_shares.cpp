#include "core/composition_shares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct CasoPartes {
    const char* nome;
    QList<double> participacoes;
    QList<int> percentuais;
};

class PercentuaisInteiros : public ::testing::TestWithParam<CasoPartes> { };

// Shares as stored become whole percentages that add up to what the shares
// add up to, rounded: the largest fractions take the percentages the whole
// parts leave missing, the earlier row first on a tie.
TEST_P(PercentuaisInteiros, LargestRemainderKeepsTheTotal)
{
    EXPECT_EQ(percentuaisInteiros(GetParam().participacoes), std::optional<QList<int>>(GetParam().percentuais));
}

INSTANTIATE_TEST_SUITE_P(Casos, PercentuaisInteiros,
                         ::testing::Values(CasoPartes{"WholeStayAsTheyAre", {0.6, 0.4}, {60, 40}},
                                           CasoPartes{"WholeThirds", {0.33, 0.33, 0.34}, {33, 33, 34}},
                                           CasoPartes{"ThirdsInHundredths", {0.3333, 0.3333, 0.3334}, {33, 33, 34}},
                                           CasoPartes{"HalvesTieToTheEarlierRow", {0.125, 0.875}, {13, 87}},
                                           CasoPartes{"TieBrokenInRowOrder", {0.875, 0.125}, {88, 12}},
                                           CasoPartes{"LargestFractionFirst", {0.1240, 0.3370, 0.5390}, {12, 34, 54}},
                                           CasoPartes{"ThirdsOfOne", {1.0 / 3, 1.0 / 3, 1.0 / 3}, {34, 33, 33}},
                                           CasoPartes{"ZeroRowStaysZero", {0.0, 0.005, 0.995}, {0, 1, 99}},
                                           // A composition that never added up to 1 is not made to.
                                           CasoPartes{"SumOtherThanOneKept", {0.13, 0.88}, {13, 88}},
                                           CasoPartes{"Nothing", {}, {}}),
                         [](const ::testing::TestParamInfo<CasoPartes>& info) { return std::string(info.param.nome); });

// A share outside 0..1 (a damaged or hostile row) is no share of a load:
// the composition has no percentages, whatever its other rows hold, and
// nothing overflows on the way.
TEST(PercentuaisInteirosRecusa, AShareOutsideZeroToOneLeavesNoPercentages)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QList<QList<double>> damaged{{1e8, 0},   {6e14, 6e14}, {-0.2, 1.2}, {0.5, 1.01},
                                       {0.5, nan}, {inf, 0},     {-inf},      {-0.0001, 1.0001}};
    for (const QList<double>& participacoes : damaged) {
        SCOPED_TRACE(::testing::PrintToString(participacoes));
        EXPECT_EQ(percentuaisInteiros(participacoes), std::nullopt);
    }
    for (const double p : {0.0, 0.00004, 0.125, 1.0, 1.00004})
        EXPECT_TRUE(participacaoValida(p)) << p;
    for (const double p : {-0.0001, 1.0001, 1e8, nan, inf})
        EXPECT_FALSE(participacaoValida(p)) << p;
}

} // namespace
