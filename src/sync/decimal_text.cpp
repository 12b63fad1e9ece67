/*
 * Turns a double into fixed-point text by rounding its 15-significant-digit scientific form by
 * hand, carrying through 9s. The result does not depend on binary rounding past that digit or on
 * the locale.
 */
#include "sync/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

QString textoDecimal(double valor, int casas)
{
    if (!std::isfinite(valor))
        valor = 0;
    // std::to_chars ignores the C locale, unlike printf.
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific,
                                                 14);
    const std::string cientifico(buf, r.ptr);
    const size_t e = cientifico.find('e');
    // The 15 significant digits without the point. For example, 0.00123 gives "123000000000000"
    // with exponent -3.
    std::string digitos = cientifico.substr(0, 1) + cientifico.substr(2, e - 2);
    int ponto = std::atoi(cientifico.c_str() + e + 1) + 1; // digits before the point
    // For 0.00123, ponto is -2, so three zeros are put in front: the digits read "000123…" with
    // one digit before the point.
    if (ponto <= 0) {
        digitos.insert(0, static_cast<size_t>(1 - ponto), '0');
        ponto = 1;
    }
    const size_t corte = static_cast<size_t>(ponto + casas);
    if (digitos.size() < corte + 1)
        digitos.append(corte + 1 - digitos.size(), '0');
    const bool sobe = digitos[corte] >= '5';
    digitos.resize(corte);
    // Example with 9.995 at two places: the digits are cut to "999" with a 5 next. Every 9 becomes
    // 0, a 1 is put in front and ponto grows, giving "10.00".
    if (sobe) {
        size_t i = digitos.size();
        while (i > 0 && digitos[i - 1] == '9')
            digitos[--i] = '0';
        if (i == 0) {
            digitos.insert(0, 1, '1');
            ++ponto;
        } else {
            ++digitos[i - 1];
        }
    }
    std::string inteiro = digitos.substr(0, static_cast<size_t>(ponto));
    const size_t primeiro = inteiro.find_first_not_of('0');
    inteiro = primeiro == std::string::npos ? std::string("0") : inteiro.substr(primeiro);
    std::string texto = inteiro;
    if (casas > 0)
        texto += '.' + digitos.substr(static_cast<size_t>(ponto));
    if (valor < 0 && digitos.find_first_not_of('0') != std::string::npos)
        texto.insert(0, 1, '-');
    return QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
}
