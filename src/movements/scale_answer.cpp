#include "movements/scale_answer.h"

#include "movements/movement_money.h"

#include <QStringList>

#include <algorithm>

namespace {

bool imprimivel(unsigned char c)
{
    return c == 32 || c == 33 || (c >= 35 && c <= 38) || (c >= 40 && c <= 95) || (c >= 97 && c <= 126);
}

QString semBrancos(QString texto)
{
    texto.remove(QLatin1Char(' '));
    return texto;
}

LeituraBalanca negativa()
{
    return {LeituraBalanca::Estado::Recusada, 0, QStringLiteral("PESO NEGATIVO NA BALANÇA: leitura recusada")};
}

// The number as the answer spells it, blanks left out: one optional sign,
// then digits. A minus is refused whatever the digits, and anything else
// fails the reading with the text that did not parse.
LeituraBalanca inteiro(const QString& texto, qint64 divisor)
{
    QString digitos = semBrancos(texto);
    if (digitos.startsWith(QLatin1Char('-')))
        return negativa();
    if (digitos.startsWith(QLatin1Char('+')))
        digitos.remove(0, 1);
    bool ok = !digitos.isEmpty()
        && std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qint64 n = ok ? digitos.toLongLong(&ok) : 0;
    if (!ok)
        return {LeituraBalanca::Estado::Erro, 0,
                QStringLiteral("ERRO: '%1' não é um número inteiro válido").arg(semBrancos(texto))};
    if (n / divisor > kMaiorPeso)
        return {LeituraBalanca::Estado::Erro, 0, QStringLiteral("PESO INVÁLIDO")};
    return {LeituraBalanca::Estado::Peso, n / divisor, {}};
}

} // namespace

QString Converte(const QByteArray& resposta)
{
    QString s;
    s.reserve(resposta.size() * 3);
    for (const char b : resposta) {
        const auto c = static_cast<unsigned char>(b);
        if (imprimivel(c))
            s += QLatin1Char(static_cast<char>(c));
        else
            s += QLatin1Char('#') + QString::number(c);
        s += QLatin1Char(' ');
    }
    return s;
}

LeituraBalanca interpretaResposta(const QByteArray& resposta)
{
    if (resposta.isEmpty())
        return {LeituraBalanca::Estado::Erro, 0, QString::fromUtf8(kBalancaMuda)};
    const QString s = Converte(resposta);
    // Grams after STX, cut to whole kilograms; only the byte 2 itself starts
    // this form ("#2 "), never a code such as 20 or 200. A frame without its
    // ETX was cut short by the time-out: its digits are not the weight.
    if (s.startsWith(QLatin1String("#2 ")) && resposta.contains('\x03'))
        return inteiro(s.mid(2, 11), 1000);
    if (s.startsWith(QLatin1Char('S'))) {
        const QStringList partes = s.split(QLatin1Char(','));
        if (partes.size() == 3 && partes[2].contains(QLatin1Char('k')))
            return inteiro(partes[2].left(partes[2].indexOf(QLatin1Char('k'))), 1);
    }
    return {LeituraBalanca::Estado::Erro, 0, QString::fromUtf8(kRespostaInvalida)};
}

QString portaBalanca(const QString& idModule, const QString& idPort)
{
    if (idModule.left(3).toLower() == QLatin1String("com"))
        return idModule.toUpper().trimmed();
    if (idModule.trimmed().startsWith(QLatin1Char('/')))
        return idModule.trimmed();
    return (QStringLiteral("TCP:") + idModule + QLatin1Char(':') + idPort).trimmed();
}
