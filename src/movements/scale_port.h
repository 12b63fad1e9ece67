#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// The weighbridge scale as the movement window drives it: switched on and
// off, a model, a port with its line settings, a synchronous read with a
// time-out that hands the raw answer back, and a log of what went each way
// ("BalLog.txt" in the working folder unless told otherwise).
//
// The port is a serial device ("COM3", "/dev/ttyUSB0") or a network scale
// ("TCP:host:port"). A read sends ENQ (0x05), the request of scales that
// answer on demand, and collects the answer until a whole frame came (ETX,
// or the end of a line), the time-out ran out, or kMaxResposta bytes came.
class ScalePort {
public:
    static constexpr char kEnq = 0x05;
    static constexpr qsizetype kMaxResposta = 256;

    ScalePort();
    ~ScalePort();
    ScalePort(const ScalePort&) = delete;
    ScalePort& operator=(const ScalePort&) = delete;

    int Modelo = 0;
    QString Porta;
    int Baud = 9600;
    int DataBits = 8;
    QString ArqLOG = QStringLiteral("BalLog.txt");

    // Opens the port; false (with the reason in the log) when it cannot.
    bool Ativar();
    void Desativar();
    bool Ativo() const;

    // The raw answer; empty after a time-out or when the port cannot open.
    // A port that failed is opened again by the next read.
    QByteArray LePeso(int timeoutMs);

    // Why the last Ativar or LePeso got nothing from the scale.
    enum class Falha {
        Nenhuma,
        Silencio,          // no answer in time (a network scale: nor to connecting)
        ConexaoRecusada,   // nothing listens at the network scale's address
        PortaIndisponivel, // any other port that would not open
    };
    Falha falha() const { return m_falha; }

private:
    void grava(const QString& linha) const;

    std::unique_ptr<QIODevice> m_dev;
    Falha m_falha = Falha::Nenhuma;
};
