/*
 * Keeps the typed quantity as a string of digits read as hundredths of m³. digito appends, apaga
 * drops the last digit and zera goes back to "0", and each of them calls le afterwards, so
 * quantidade and texto always follow the buffer.
 */
#include "movements/quantity_typing.h"

#include "core/br_number.h"

namespace {

// Leading zeros take no room: "0" then "1" makes the buffer "1".
QString semZerosAEsquerda(const QString& s)
{
    qsizetype i = 0;
    // The last character is never skipped, so "000" becomes "0" rather than an empty buffer.
    while (i < s.size() - 1 && s[i] == u'0')
        ++i;
    return s.mid(i);
}

} // namespace

void DigitacaoQuantidade::digito(QChar c)
{
    // isDigit also accepts digits of other scripts, and the code-point test keeps only the ASCII
    // '0' to '9'.
    if (!c.isDigit() || c.unicode() > '9')
        return;
    const QString novo = semZerosAEsquerda(m_buffer + c);
    // A digit that would make a tenth significant digit is dropped and leaves the buffer as it
    // was.
    if (novo.size() > kMaxDigitos)
        return;
    m_buffer = novo;
    le();
}

void DigitacaoQuantidade::apaga()
{
    m_buffer.chop(1);
    le();
}

void DigitacaoQuantidade::zera()
{
    m_buffer = QStringLiteral("0");
    le();
}

void DigitacaoQuantidade::le()
{
    // Example: buffer "1234" reads 1234 / 100 = 12.34. Once apaga has removed every digit, the
    // empty buffer reads 0.
    m_quantidade = m_buffer.isEmpty() ? 0.0 : m_buffer.toLongLong() / 100.0;
}

QString DigitacaoQuantidade::texto() const
{
    return formatNumberBr(m_quantidade, 2);
}
