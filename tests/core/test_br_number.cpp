// Numbers shown and read the Brazilian way whatever the workstation says.
#include "core/br_number.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <initializer_list>

namespace {

// The whole suite runs under a US locale (thousands ",", decimals "."), the
// mirror image of ours, so any text that goes through the workstation's
// settings instead of ours shows at once.
class UsLocale : public ::testing::Environment {
public:
    // Runs once for the whole test binary, before the first test.
    void SetUp() override
    {
        // A default-constructed QLocale is the current default, so this keeps what the process
        // started with, for TearDown.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The C library's locale becomes "C" as well, so anything formatted through it gets "."
        // for decimals and no grouping instead of the Brazilian forms.
        std::setlocale(LC_ALL, "C");
    }
    // Only the Qt default is restored; the C locale stays as SetUp left it.
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// Registered at namespace scope, the environment is owned by gtest and set up before any test; the
// pointer itself is never read.
[[maybe_unused]] ::testing::Environment* const usLocale = ::testing::AddGlobalTestEnvironment(new UsLocale);

// Guards the suite itself: if the US default had not taken, the checks below could pass on the
// workstation's own settings.
TEST(FormatNumberBr, LocaleIsReallyForeign)
{
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1,234.50");
}

TEST(FormatNumberBr, MoneyAndWeight)
{
    struct Case {
        double value;
        const char* money;
        const char* weight;
    };
    // Each value is shown with two decimals as money and with none as weight; 9999999.99 shows
    // rounding carrying into a new group, giving "10.000.000".
    const Case cases[] = {
        {0, "0,00", "0"},
        {5, "5,00", "5"},
        {999, "999,00", "999"},
        {1000, "1.000,00", "1.000"},
        {1234.5, "1.234,50", "1.235"}, // half away from zero, as always shown
        {100000, "100.000,00", "100.000"},
        {1234567.891, "1.234.567,89", "1.234.568"},
        {9999999.99, "9.999.999,99", "10.000.000"},
        {0.125, "0,13", "0"},
        {-1234.5, "-1.234,50", "-1.235"},
        {-0.001, "0,00", "0"}, // no sign on a zero
        {-0.4, "-0,40", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatMoney(c.value), c.money) << c.value;
        EXPECT_EQ(formatWeight(c.value), c.weight) << c.value;
    }
}

TEST(FormatNumberBr, OtherDecimals)
{
    // The second argument is the count of decimals: 1234.5678 with 3 rounds to "1.234,568", and
    // with 0 the comma goes and only the grouping points remain.
    EXPECT_EQ(formatNumberBr(1234.5678, 3), "1.234,568");
    EXPECT_EQ(formatNumberBr(12.34, 1), "12,3");
    EXPECT_EQ(formatNumberBr(1234567, 0), "1.234.567");
}

struct Reading {
    const char* text;
    bool ok;
    double value;
};

// The parser reports success through an out flag, and a failed reading is expected to give 0.
void expectReadings(double (*parse)(const QString&, bool*), std::initializer_list<Reading> cases)
{
    for (const Reading& c : cases) {
        // The flag starts as the opposite of the expected outcome, so a parser that never writes
        // it fails the check.
        bool ok = !c.ok;
        EXPECT_EQ(parse(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(ParseNumberBr, CommaDecimalsWithoutGrouping)
{
    // Only a comma separates decimals; a point anywhere fails, so "12.5" is refused rather than
    // read as twelve and a half.
    expectReadings(parseNumberBr, {
        {"12,5", true, 12.5},
        {" 12,50 ", true, 12.5},
        {"0,00", true, 0},
        {"-3,5", true, -3.5},
        {"+7", true, 7},
        {",5", true, 0.5},
        {"12,", true, 12},
        {"1e3", true, 1000},
        {"1.234,56", false, 0}, // thousands separators are not read
        {"1,234.56", false, 0},
        {"12.5", false, 0},
        {"1,2,3", false, 0},
        {"R$ 5,00", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {",", false, 0},
    });
}

TEST(ParseMoneyBr, PointsRemovedFirst)
{
    // Every point is dropped before reading, so "12.5" becomes "125".
    expectReadings(parseMoneyBr, {
        {"1.234,56", true, 1234.56},
        {"1.234.567,89", true, 1234567.89},
        {" 0,00 ", true, 0},
        {"150,00", true, 150},
        {"12.5", true, 125}, // every point goes, even one meant as decimals
        {"-1.500,5", true, -1500.5},
        {"R$ 5,00", false, 0},
        {"", false, 0},
    });
}

TEST(ParseGroupedBr, PointOnlyAsThousandsGrouping)
{
    // As these cases show, a point is accepted only ahead of a group of exactly three digits
    // before the comma: "12.500" reads as 12500, while "1.5", "12.50" and "1234.567" fail. "1e17"
    // also fails here, although parseNumberBr reads exponents.
    expectReadings(parseGroupedBr, {
        {"1.250,00", true, 1250},
        {"12.500", true, 12500},
        {"1.234.567,89", true, 1234567.89},
        {" 150,5 ", true, 150.5},
        {"-1.500,5", true, -1500.5},
        {"12500", true, 12500},
        {",5", true, 0.5},
        {"1.5", false, 0},
        {"12.50", false, 0},
        {"1.2345", false, 0},
        {"1234.567", false, 0},
        {".500", false, 0},
        {"1.250,00.5", false, 0},
        {"1e17", false, 0},
        {"", false, 0},
    });
}

TEST(ParseMoneyBr, ReadsWhatFormatMoneyWrites)
{
    // Compared exactly, with no tolerance: each value written by formatMoney must read back equal,
    // the negative and the grouped seven-digit one included.
    for (double value : {0.0, 0.01, 12.5, 999.99, 1234.56, 9999999.99, -42.1})
        EXPECT_EQ(parseMoneyBr(formatMoney(value)), value) << value;
}

} // namespace
