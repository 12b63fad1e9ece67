#pragma once

// The utility routines every window shares: the edit masks (ui/key_filter.h), the
// Brazilian number texts (br_number.h), and below the validators, the flag and
// rounding conversions, accent removal and colours. None of them touches the
// database, a file or the screen, and none throws: each answers with a value.

#include "core/br_number.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <array>
#include <type_traits>

// Row text colours as six hex digits without "#": entry 2 for ordinary rows,
// entry 4 (grey) for inactive or deleted ones; the others are not used.
inline constexpr std::array<const char*, 5> cores_fonte{"000099", "e60000", "000000", "b3b3b3", "8c8c8c"};

// Check digits of a CPF (persons), written with or without its points,
// hyphen and blanks. Eleven equal digits are refused.
bool valida_cpf(const QString& text);

// Check digits of a CNPJ (companies), written with or without its points,
// slash and hyphen; blanks make it invalid. Fourteen equal digits are refused.
bool valida_cnpj(const QString& text);

// A loose plausibility test on the trimmed text: no blank, line break or
// other control character inside, something before the first "@", and at
// least two characters between it and the first "." after it. Nothing else
// is checked.
bool valida_email(const QString& text);

// Flags travel as 0 and 1 between check boxes, the INI file, JSON and SQL.
constexpr int bool2int(bool value)
{
    return value ? 1 : 0;
}

constexpr bool int2bool(int value)
{
    return value != 0;
}

// The value chosen by a condition; both values are converted to their common
// type (an int and a double give a double, a QString and a literal a QString).
template <typename A, typename B>
std::common_type_t<A, B> iif(bool condition, const A& whenTrue, const B& whenFalse)
{
    using Result = std::common_type_t<A, B>;
    return condition ? Result(whenTrue) : Result(whenFalse);
}

// Rounds to the given number of decimals in extended precision, an exact tie
// going to the even neighbour (0.125 to 0.12, 0.375 to 0.38, 2.5 to 2). A value
// whose scaled magnitude does not fit a 64-bit integer comes back unchanged.
long double arredonda(long double value, int decimals);

// The text with the accented Latin letters made plain ("São" to "Sao",
// "AÇÃO" to "ACAO"); other characters are kept.
QString remove_acentos(const QString& text);
// The same on UTF-8 bytes, as they come: only two-byte letters led by the
// byte C3 are replaced; every other byte is copied, including a C3 that ends
// the text or is not followed by a continuation byte.
QByteArray removeAcentosUtf8(QByteArrayView utf8);

// A hex colour text ("8c8c8c", "#8c8c8c", "fff") to a colour. The text is read
// up to its first character that is not a letter, digit or "_"; len receives
// how many characters that was. Anything but three or six hex digits gives the
// default colour.
QColor cor_hex_para_cor(const QString& text, int& len, const QColor& defaultColor);
QColor cor_hex_para_cor(const QString& text, const QColor& defaultColor);

// A colour given as the classic 32-bit number with red in the lowest byte
// (red + green * 256 + blue * 65536), as the window designs quote them.
QColor corDeValor(quint32 value);
