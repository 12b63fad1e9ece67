#include "movements/scale_answer.h"

#include <QStringList>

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

// A whole number as the answer spells it; anything else fails the reading
// with the text that did not parse.
LeituraBalanca inteiro(const QString& texto, qint64 divisor)
{
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    if (!ok)
        return {LeituraBalanca::Estado::Erro, 0,
                QStringLiteral("ERRO: '%1' não é um número inteiro válido").arg(texto)};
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
    const QString s = Converte(resposta);
    // Grams after STX, cut to whole kilograms.
    if (s.startsWith(QLatin1String("#2")))
        return inteiro(semBrancos(s.mid(2, 11)), 1000);
    if (s.startsWith(QLatin1Char('S'))) {
        const QStringList partes = s.split(QLatin1Char(','));
        if (partes.size() == 3 && partes[2].contains(QLatin1Char('k'))) {
            const QString& terceira = partes[2];
            const qsizetype k = terceira.indexOf(QLatin1Char('k'));
            // The sign sits before the digits the rule takes; a minus there
            // would come out as a positive weight.
            if (terceira.left(qMin<qsizetype>(2, k)).contains(QLatin1Char('-')))
                return {LeituraBalanca::Estado::Recusada, 0,
                        QStringLiteral("PESO NEGATIVO NA BALANÇA: leitura recusada")};
            return inteiro(semBrancos(terceira.mid(2, qMax<qsizetype>(0, k - 3))), 1);
        }
    }
    return {};
}

QString portaBalanca(const QString& idModule, const QString& idPort)
{
    if (idModule.left(3).toLower() == QLatin1String("com"))
        return idModule.toUpper().trimmed();
    if (idModule.trimmed().startsWith(QLatin1Char('/')))
        return idModule.trimmed();
    return (QStringLiteral("TCP:") + idModule + QLatin1Char(':') + idPort).trimmed();
}
