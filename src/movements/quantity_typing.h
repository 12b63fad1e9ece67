#pragma once

#include <QString>

// The quantity of a new entry, typed like a cash register in hundredths of
// m³: each digit is appended, Backspace removes the last one. The digits
// are capped at nine before they are read, so a held key can never make a
// number the movement's column cannot hold.
class DigitacaoQuantidade {
public:
    static constexpr int kMaxDigitos = 9;

    // A digit key: appended while there is room, else ignored.
    void digito(QChar c);
    void apaga();
    void zera();

    double quantidade() const { return m_quantidade; }
    // "#,##0.00" with the Brazilian separators.
    QString texto() const;
    bool zerada() const { return m_buffer == QStringLiteral("0") || m_quantidade == 0; }

private:
    void le();
    QString m_buffer = QStringLiteral("0");
    double m_quantidade = 0;
};
