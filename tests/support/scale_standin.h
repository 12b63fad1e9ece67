#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The stand-in scale (standin/scale.py): on TCP at 127.0.0.1 and on a
// pseudo-terminal pair. One per test process, started on first use and ended
// with the process.
class ScaleStandIn {
public:
    static ScaleStandIn& shared();
    // A scale of its own, started with further arguments of scale.py
    // ("--weight", "18750").
    explicit ScaleStandIn(const QStringList& argumentos);

    ~ScaleStandIn();
    ScaleStandIn(const ScaleStandIn&) = delete;
    ScaleStandIn& operator=(const ScaleStandIn&) = delete;

    // Empty when the scale runs; otherwise why it does not.
    const QString& failure() const { return m_failure; }
    int tcpPort() const { return m_tcpPort; }
    // The program's end of the serial line.
    const QString& tty() const { return m_tty; }
    QString tcpPorta() const { return QStringLiteral("TCP:127.0.0.1:%1").arg(m_tcpPort); }

    // The next answers, as a JSON object (see standin/scale.py).
    void answer(const QByteArray& json);

private:
    ScaleStandIn();
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_failure;
    int m_tcpPort = 0;
    QString m_tty;
};
