#include "core/u_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Digits of a taxpayer number once its separators are gone, or nothing when
// it is not exactly `count` digits or is one digit repeated.
std::vector<int> taxpayerDigits(QString number, QStringView separators, int count)
{
    number.removeIf([separators](QChar c) { return separators.contains(c); });
    if (number.size() != count)
        return {};
    std::vector<int> digits;
    digits.reserve(count);
    for (QChar c : number) {
        if (!isAsciiDigit(c))
            return {};
        digits.push_back(c.unicode() - u'0');
    }
    if (std::all_of(digits.cbegin(), digits.cend(), [&](int d) { return d == digits.front(); }))
        return {};
    return digits;
}

// The check digit over digits[0, count): each weighted, the sum taken mod 11,
// 0 for a remainder of 0 or 1, else 11 - remainder.
int checkDigit(const std::vector<int>& digits, int count, const std::vector<int>& weights)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += digits[i] * weights[i];
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// The plain letter of each two-byte letter C3 80 to C3 BF, by its second
// byte. Beyond the accented vowels, C, N and Y, each letter gets its nearest
// Latin letter (Å and Æ give A, Ð D, Ø O, Þ T, ß s) and the two signs a look-alike
// (× x, ÷ -), so one character always stands for one.
constexpr char plainLetters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTs"
                                "aaaaaaaceeeeiiiidnooooo-ouuuuyyy";
static_assert(sizeof plainLetters == 0x40 + 1);

} // namespace

bool valida_cpf(const QString& text)
{
    const std::vector<int> d = taxpayerDigits(text, u".- ", 11);
    if (d.empty())
        return false;
    return checkDigit(d, 9, {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9]
        && checkDigit(d, 10, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10];
}

bool valida_cnpj(const QString& text)
{
    const std::vector<int> d = taxpayerDigits(text, u"./-", 14);
    if (d.empty())
        return false;
    return checkDigit(d, 12, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12]
        && checkDigit(d, 13, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13];
}

bool valida_email(const QString& text)
{
    const QString address = text.toUpper().trimmed();
    // A blank or a line break inside is never part of an address: the
    // server would take it for the end of one, or of the command.
    for (const QChar c : address)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    const qsizetype at = address.indexOf(u'@');
    if (at < 1)
        return false; // no "@", or nothing before it
    const QString domain = address.mid(at + 1);
    if (domain.isEmpty())
        return false;
    // At least two characters between the "@" and the first point; a domain
    // without any point fails too.
    return domain.indexOf(u'.') >= 2;
}

long double arredonda(long double value, int decimals)
{
    long double power = 1.0L;
    for (int i = 0; i < std::abs(decimals); ++i)
        power *= 10.0L;
    // Negative decimals round to tens, hundreds...: divide, so 10^n stays exact.
    const long double scaled = decimals >= 0 ? value * power : value / power;
    if (!std::isfinite(scaled))
        return value;

    // Nearest integer, an exact tie to the even one, whatever rounding mode
    // the floating-point unit happens to be in.
    long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    // 2^63: the first magnitude a 64-bit integer cannot hold.
    constexpr long double limit = 9223372036854775808.0L;
    if (whole >= limit || whole < -limit)
        return value;
    const auto integer = static_cast<long double>(static_cast<long long>(whole)); // no negative zero
    return decimals >= 0 ? integer / power : integer * power;
}

QByteArray removeAcentosUtf8(QByteArrayView utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // A C3 is replaced only with the continuation byte that completes it;
        // a C3 at the very end or before any other byte is copied as it is.
        if (byte == 0xC3 && i + 1 < utf8.size()) {
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            if (second >= 0x80 && second <= 0xBF) {
                out += plainLetters[second - 0x80];
                ++i;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

QString remove_acentos(const QString& text)
{
    return QString::fromUtf8(removeAcentosUtf8(text.toUtf8()));
}

QColor cor_hex_para_cor(const QString& text, int& len, const QColor& defaultColor)
{
    len = 0;
    QString hex = text.startsWith(u'#') ? text.mid(1) : text;
    const auto end = std::find_if(hex.cbegin(), hex.cend(), [](QChar c) {
        return !(isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_');
    });
    hex.truncate(end - hex.cbegin());
    len = static_cast<int>(hex.size());

    if (len == 3) {
        QString doubled;
        for (QChar c : hex)
            doubled += QString(2, c);
        hex = doubled;
    } else if (len != 6) {
        return defaultColor;
    }
    if (!std::all_of(hex.cbegin(), hex.cend(), isHexDigit))
        return defaultColor;
    return QColor(hex.mid(0, 2).toInt(nullptr, 16), hex.mid(2, 2).toInt(nullptr, 16), hex.mid(4, 2).toInt(nullptr, 16));
}

QColor cor_hex_para_cor(const QString& text, const QColor& defaultColor)
{
    int len = 0;
    return cor_hex_para_cor(text, len, defaultColor);
}

QColor corDeValor(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
