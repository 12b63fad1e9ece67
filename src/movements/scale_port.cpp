/*
 * Drives the scale's port. Ativar opens either a TCP socket or a serial device, chosen from Porta
 * and the line settings, and Desativar closes it. LePeso opens the port on demand, sends ENQ and
 * gathers bytes until completa sees a whole frame. m_dev holds the one open device and m_falha the
 * reason of the last failure, and grava appends every step to ArqLOG.
 */
#include "movements/scale_port.h"
#include "core/timings.h"

#include "movements/scale_answer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>

namespace {

bool completa(const QByteArray& r)
{
    // A frame is whole once an ETX follows the first STX, or once the bytes end in a newline (the
    // "S…,…,…kg" line form). An ETX with no STX before it does not end the frame.
    const qsizetype stx = r.indexOf('\x02');
    if (stx >= 0 && r.indexOf('\x03', stx) > stx)
        return true;
    return r.endsWith('\n');
}

} // namespace

ScalePort::ScalePort() = default;

ScalePort::~ScalePort()
{
    Desativar();
}

bool ScalePort::Ativo() const
{
    return m_dev && m_dev->isOpen();
}

bool ScalePort::Ativar()
{
    // Any device already open is closed first, so calling Ativar twice leaves one device open, not
    // two.
    Desativar();
    if (Porta.startsWith(QLatin1String("TCP:"), Qt::CaseInsensitive)) {
        // For "TCP:host:4001" the last colon splits host "host" from port 4001. A port text that
        // does not read as a number gives port 0.
        const qsizetype ultimo = Porta.lastIndexOf(QLatin1Char(':'));
        const QString host = Porta.mid(4, ultimo - 4);
        const quint16 porta = Porta.mid(ultimo + 1).toUShort();
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(host, porta);
        if (!socket->waitForConnected(timings().scaleConnectMs)) {
            grava(QStringLiteral("Ativar %1: %2").arg(Porta, socket->errorString()));
            // A refused connection and a connect time-out each get their own reason. Any other
            // socket error counts as a port that would not open.
            m_falha = socket->error() == QAbstractSocket::ConnectionRefusedError ? Falha::ConexaoRecusada
                : socket->error() == QAbstractSocket::SocketTimeoutError         ? Falha::Silencio
                                                                                 : Falha::PortaIndisponivel;
            return false;
        }
        m_dev = std::move(socket);
    } else {
        auto serial = std::make_unique<QSerialPort>();
        serial->setPortName(Porta);
        serial->setBaudRate(Baud);
        // DataBits is cast straight to Qt's enum, whose values are the bit counts 5 to 8.
        serial->setDataBits(static_cast<QSerialPort::DataBits>(DataBits));
        serial->setParity(QSerialPort::NoParity);
        serial->setStopBits(QSerialPort::OneStop);
        serial->setFlowControl(QSerialPort::NoFlowControl);
        if (!serial->open(QIODevice::ReadWrite)) {
            grava(QStringLiteral("Ativar %1: %2").arg(Porta, serial->errorString()));
            m_falha = Falha::PortaIndisponivel;
            return false;
        }
        m_dev = std::move(serial);
    }
    // Both paths reach this point only with m_dev set, so the log line and Falha::Nenhuma mark a
    // port that really opened.
    grava(QStringLiteral("Ativar %1 modelo %2").arg(Porta).arg(Modelo));
    m_falha = Falha::Nenhuma;
    return true;
}

void ScalePort::Desativar()
{
    if (!m_dev)
        return;
    // The device is closed before the pointer is released, and Ativo then reports false until the
    // next Ativar.
    m_dev->close();
    m_dev.reset();
    grava(QStringLiteral("Desativar %1").arg(Porta));
}

QByteArray ScalePort::LePeso(int timeoutMs)
{
    // A closed port is opened here. If that fails, the read returns empty and keeps the m_falha
    // that Ativar set.
    if (!Ativo() && !Ativar())
        return {};
    // A single deadline covers the write and the whole wait for the answer. The connect of a
    // network scale has its own time-out in Ativar.
    QDeadlineTimer prazo(timeoutMs);
    // A late answer to an earlier request must not pass for this one.
    while (m_dev->waitForReadyRead(0))
        m_dev->readAll();
    // The loop drains what the device still delivers, and this last read empties what is already
    // buffered when nothing new arrives.
    m_dev->readAll();
    const QByteArray pedido(1, kEnq);
    grava(QStringLiteral("TX: ") + Converte(pedido));
    m_dev->write(pedido);
    m_dev->waitForBytesWritten(static_cast<int>(prazo.remainingTime()));

    QByteArray resposta;
    // Stops at the first whole frame, at kMaxResposta bytes or at the deadline. Each read asks
    // only for the room left, so the answer never grows past kMaxResposta.
    while (resposta.size() < kMaxResposta && !completa(resposta) && !prazo.hasExpired()) {
        // Bytes already buffered are read before waiting again. A wait that ends without data ends
        // the read with whatever came so far.
        if (m_dev->bytesAvailable() == 0 && !m_dev->waitForReadyRead(static_cast<int>(prazo.remainingTime())))
            break;
        resposta += m_dev->read(kMaxResposta - resposta.size());
    }
    grava(QStringLiteral("RX: ") + Converte(resposta));
    // Any byte at all counts as an answer here; whether it parses is left to interpretaResposta.
    m_falha = resposta.isEmpty() ? Falha::Silencio : Falha::Nenhuma;
    // A connection the scale closed is opened again by the next read.
    if (auto* socket = qobject_cast<QTcpSocket*>(m_dev.get());
        socket && socket->state() != QAbstractSocket::ConnectedState) {
        // Dropping the closed socket makes Ativo false, so the next LePeso reconnects through
        // Ativar.
        m_dev->close();
        m_dev.reset();
    }
    return resposta;
}

void ScalePort::grava(const QString& linha) const
{
    // An empty ArqLOG turns the log off. A log file that cannot be opened is skipped, so logging
    // never stops a reading.
    if (ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    // Each line starts with the local date and time to the millisecond, then " - " and the text,
    // in UTF-8.
    f.write(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz - ")).toUtf8()
            + linha.toUtf8() + '\n');
}
