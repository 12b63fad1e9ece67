#pragma once

#include <QByteArray>
#include <QString>

// What the movement window makes of the scale's raw answer. The scale
// answers in one of two forms: STX, five digits (grams) and ETX, or a line
// of three fields "S…,…,±digits kg". No answer, a frame cut short or anything
// else fails the reading, so that the operator hears of it and reads again.

// The raw answer as printable text: each printable byte followed by a blank,
// every other byte (control bytes, '"', '\'', '`', 127 and up) as "#" and
// its decimal code followed by a blank.
QString Converte(const QByteArray& resposta);

struct LeituraBalanca {
    enum class Estado {
        Peso,     // a weight was read
        Recusada, // a negative weight: nothing is taken
        Erro,     // no answer, or one that does not parse: nothing is taken
    };
    Estado estado = Estado::Peso;
    qint64 peso = 0;
    QString mensagem; // for Recusada and Erro, as the message line shows it
};

inline constexpr char kBalancaMuda[] = "ERRO: A BALANÇA NÃO RESPONDEU";
inline constexpr char kRespostaInvalida[] = "ERRO: RESPOSTA INVÁLIDA DA BALANÇA";

LeituraBalanca interpretaResposta(const QByteArray& resposta);

// The port text of the scale settings: "com…" is a serial port in upper
// case, and so is a device path ("/dev/ttyS0", any absolute path); anything
// else is a scale on the network, "TCP:" + host + ":" + port.
QString portaBalanca(const QString& idModule, const QString& idPort);
