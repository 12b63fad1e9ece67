// Validators, conversions and colours of the utility unit.
#include "core/u_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>

namespace {

struct Verdict {
    const char* text;
    bool valid;
};

void expectVerdicts(bool (*check)(const QString&), std::initializer_list<Verdict> cases)
{
    for (const Verdict& c : cases)
        EXPECT_EQ(check(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(ValidaCpf, CheckDigits)
{
    expectVerdicts(valida_cpf, {
        {"529.982.247-25", true},
        {"52998224725", true},
        {"529 982 247 25", true}, // blanks are separators here
        {" 111.444.777-35", true},
        {"123.456.789-09", true},
        {"529.982.247-26", false}, // second check digit wrong
        {"529.982.247-15", false}, // first check digit wrong
        {"00000000000", false},    // equal digits, although their check digits fit
        {"000.000.000-00", false},
        {"99999999999", false},
        {"5299822472", false},    // ten digits
        {"529982247250", false},  // twelve
        {"5299822472a", false},   // a letter
        {"529.982.247/25", false}, // "/" is no CPF separator
        {"", false},
    });
}

TEST(ValidaCnpj, CheckDigits)
{
    expectVerdicts(valida_cnpj, {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"45.997.418/0001-53", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-91", false},
        {"00000000000000", false}, // equal digits, although their check digits fit
        {"00.000.000/0000-00", false},
        {"1122233300018a", false},
        {"11 222 333 0001 81", false}, // blanks are not removed
        {"11222333000181 ", false},
        {"1122233300018", false},
        {"", false},
    });
}

TEST(ValidaEmail, PlausibilityAndNoBlankInside)
{
    expectVerdicts(valida_email, {
        {"a@bc.com", true},
        {"fulano.silva@empresa.com.br", true},
        {"  a@bc.com  ", true},  // trimmed
        {"a b@cd.e", false},     // a blank inside is no address
        {"joao silva@demo.vort", false},
        {"a@bc.com\nBcc: x@y.zz", false}, // nor is a line break
        {"a@bc.com\r", true},   // trimmed away at the end
        {"a\t@bc.com", false},
        {"a@b@cd.com", true},    // nor a second at sign
        {"ç@ãé.x", true},        // nor the characters
        {"a@b.com", false},      // one character between "@" and "."
        {"a@.com", false},
        {"@bc.com", false},      // nothing before the at sign
        {"abc@", false},         // nothing after it
        {"abc", false},          // no at sign
        {"a@bccom", false},      // no point after the at sign
        {"a.b@cd", false},
        {"", false},
    });
}

TEST(Flags, ZeroAndOne)
{
    EXPECT_EQ(bool2int(true), 1);
    EXPECT_EQ(bool2int(false), 0);
    EXPECT_TRUE(int2bool(1));
    EXPECT_TRUE(int2bool(-3));
    EXPECT_FALSE(int2bool(0));
}

TEST(Iif, PicksByCondition)
{
    EXPECT_EQ(iif(true, 1, 2), 1);
    EXPECT_EQ(iif(false, 1, 2.5), 2.5);
    EXPECT_EQ(iif(true, QString("movimento"), "movimentos"), QString("movimento"));
    EXPECT_EQ(iif(false, "dia", "dias"), QString("dias"));
}

TEST(Arredonda, TiesGoToTheEvenNeighbour)
{
    struct Case {
        long double value;
        int decimals;
        long long scaled; // the expected result times 10^decimals
    };
    const Case cases[] = {
        {0.125L, 2, 12},
        {0.375L, 2, 38},
        {2.5L, 0, 2},
        {3.5L, 0, 4},
        {2.5L, 2, 250},
        {0.5L, 0, 0},
        {1.5L, 0, 2},
        {-0.125L, 2, -12},
        {-0.375L, 2, -38},
        {-2.5L, 0, -2},
        {-3.5L, 0, -4},
        {1.2349L, 2, 123},
        {1.2351L, 2, 124},
        {-1.2351L, 2, -124},
        {1234567.891L, 2, 123456789},
        {0.0L, 2, 0},
    };
    for (const Case& c : cases) {
        long double scale = 1.0L;
        for (int i = 0; i < c.decimals; ++i)
            scale *= 10.0L;
        EXPECT_EQ(arredonda(c.value, c.decimals), static_cast<long double>(c.scaled) / scale)
            << static_cast<double>(c.value) << " to " << c.decimals;
    }
}

TEST(Arredonda, DoublesFromMoneyTexts)
{
    // What the money windows hand in: doubles near, not at, a tie.
    EXPECT_EQ(static_cast<double>(arredonda(12.345, 2)), 12.35); // 12.3450000000000006 in binary
    EXPECT_EQ(static_cast<double>(arredonda(1.005, 2)), 1.0);    // 1.00499999999999989 in binary
    EXPECT_EQ(static_cast<double>(arredonda(0.1 + 0.2, 2)), 0.3);
}

TEST(Arredonda, NeverThrows)
{
    EXPECT_EQ(arredonda(1e30L, 2), 1e30L); // too large for a 64-bit integer: unchanged
    EXPECT_EQ(arredonda(-1e30L, 0), -1e30L);
    EXPECT_TRUE(std::isnan(arredonda(std::numeric_limits<long double>::quiet_NaN(), 2)));
    EXPECT_EQ(arredonda(std::numeric_limits<long double>::infinity(), 2), std::numeric_limits<long double>::infinity());
    EXPECT_EQ(arredonda(1234.5L, -2), 1200.0L);
    EXPECT_FALSE(std::signbit(arredonda(-0.001L, 2))); // no negative zero
}

TEST(RemoveAcentos, PortugueseWords)
{
    struct Case {
        const char* text;
        const char* plain;
    };
    const Case cases[] = {
        {"São", "Sao"},
        {"AÇÃO", "ACAO"},
        {"Fulano da Silva", "Fulano da Silva"},
        {"João Conceição", "Joao Conceicao"},
        {"ÁGUA MINERAL É ÓTIMA", "AGUA MINERAL E OTIMA"},
        {"àáâãä èéêë ìíîï òóôõö ùúûü ç ñ ýÿ", "aaaaa eeee iiii ooooo uuuu c n yy"},
        {"ÀÁÂÃÄ ÈÉÊË ÌÍÎÏ ÒÓÔÕÖ ÙÚÛÜ Ç Ñ Ý", "AAAAA EEEE IIII OOOOO UUUU C N Y"},
        {"Rua nº 5, 1º andar", "Rua nº 5, 1º andar"}, // not led by C3: kept
        {"Ŝ € 😀", "Ŝ € 😀"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remove_acentos(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain)) << c.text;
}

TEST(RemoveAcentos, OtherLettersLedByC3GiveOneCharacterEach)
{
    const QString others = QString::fromUtf8("ÅÆÐ×ØÞßåæðøþ÷");
    const QString plain = remove_acentos(others);
    EXPECT_EQ(plain.size(), others.size());
    for (QChar c : plain)
        EXPECT_LT(c.unicode(), 128) << plain.toStdString();
}

TEST(RemoveAcentos, BrokenUtf8IsNotReadPastItsEnd)
{
    // An exact-size heap buffer, so reading beyond the last byte trips the
    // address sanitizer.
    const char bytes[] = {'J', 'o', '\xC3'};
    auto buffer = std::make_unique<char[]>(sizeof bytes);
    std::copy(std::begin(bytes), std::end(bytes), buffer.get());
    EXPECT_EQ(removeAcentosUtf8(QByteArrayView(buffer.get(), sizeof bytes)), QByteArray("Jo\xC3"));

    // C3 before a byte that continues nothing: both kept as they are.
    EXPECT_EQ(removeAcentosUtf8("a\xC3" "Bc"), QByteArray("a\xC3" "Bc"));
    EXPECT_EQ(removeAcentosUtf8("S\xC3\xA3o"), QByteArray("Sao"));
}

TEST(CorHexParaCor, ReadsThreeOrSixHexDigits)
{
    const QColor fallback(1, 2, 3);
    struct Case {
        const char* text;
        QColor color;
        int len;
    };
    const Case cases[] = {
        {"8c8c8c", QColor(0x8c, 0x8c, 0x8c), 6},
        {"#8c8c8c", QColor(0x8c, 0x8c, 0x8c), 6},
        {"#8C8C8C", QColor(0x8c, 0x8c, 0x8c), 6},
        {"e60000", QColor(0xe6, 0, 0), 6},
        {"fff", QColor(255, 255, 255), 3},
        {"#abc", QColor(0xaa, 0xbb, 0xcc), 3},
        {"8c8c8c;resto", QColor(0x8c, 0x8c, 0x8c), 6}, // read up to the ";"
        {"8c8c8", fallback, 5},
        {"12 345", fallback, 2},
        {"gggggg", fallback, 6},
        {"ab_cde", fallback, 6},
        {"8c8c8c8", fallback, 7},
        {"", fallback, 0},
        {"#", fallback, 0},
        {"##fff", fallback, 0},
    };
    for (const Case& c : cases) {
        int len = -1;
        EXPECT_EQ(cor_hex_para_cor(QString::fromUtf8(c.text), len, fallback), c.color) << c.text;
        EXPECT_EQ(len, c.len) << c.text;
    }
}

TEST(CoresFonte, RowColours)
{
    const QColor fallback(Qt::red);
    EXPECT_EQ(cor_hex_para_cor(QString("#") + cores_fonte[2], fallback), QColor(0, 0, 0));
    EXPECT_EQ(cor_hex_para_cor(QString("#") + cores_fonte[4], fallback), QColor(0x8c, 0x8c, 0x8c));
    EXPECT_STREQ(cores_fonte[0], "000099");
    EXPECT_STREQ(cores_fonte[1], "e60000");
    EXPECT_STREQ(cores_fonte[3], "b3b3b3");
}

TEST(CorDeValor, RedInTheLowestByte)
{
    EXPECT_EQ(corDeValor(187), QColor(187, 0, 0));
    EXPECT_EQ(corDeValor(0x00FF8000), QColor(0, 0x80, 0xFF));
}

} // namespace
