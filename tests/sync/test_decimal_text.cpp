#include "core/yard_locale.h"
#include "sync/decimal_text.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The upload's decimal texts do not follow the station's regional settings.
class DecimalTextUnderBrazilianLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override { QLocale::setDefault(brLocale()); }
};

struct Caso {
    double valor;
    int casas;
    const char* texto;
};

TEST_F(DecimalTextUnderBrazilianLocale, PointNoThousandsSeparatorAndHalfAwayFromZero)
{
    const Caso casos[] = {
        {1234.5, 3, "1234.500"},
        {0.25, 3, "0.250"},
        {0, 3, "0.000"},
        {1000000, 2, "1000000.00"},
        {1234567.891, 2, "1234567.89"},
        {0.6, 2, "0.60"},
        {20.125, 2, "20.13"}, // a tie in binary too: still away from zero
        {1.005, 2, "1.01"},   // stored as 1.00499999...: the value meant is 1.005
        {120.625, 2, "120.63"},
        {2.675, 2, "2.68"},
        {9.995, 2, "10.00"},
        {999.9995, 3, "1000.000"},
        {-3.5, 2, "-3.50"},
        {-0.004, 2, "0.00"}, // no "-0.00"
        {-20.125, 2, "-20.13"},
        {0.0004, 3, "0.000"},
        {0.0005, 3, "0.001"},
        {123456789012.5, 3, "123456789012.500"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoDecimal(c.valor, c.casas), QLatin1String(c.texto)) << c.valor << " with " << c.casas;
}

} // namespace
