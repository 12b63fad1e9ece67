/*
 * Runs standin/scale.py under python3 with a private state folder and this process's pid, waits
 * for it to write scale.env there, and reads the TCP port and tty from that file; problems are
 * kept as text in m_failure instead of thrown. answer() passes new replies through a file in the
 * same folder.
 */
#include "support/scale_standin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

ScaleStandIn& ScaleStandIn::shared()
{
    // Built on the first call and destroyed at program exit, when the destructor ends the script.
    static ScaleStandIn scale;
    return scale;
}

ScaleStandIn::ScaleStandIn()
    : ScaleStandIn(QStringList())
{
}

ScaleStandIn::ScaleStandIn(const QStringList& argumentos)
{
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(QStringList{QStringLiteral(QLX_SOURCE_DIR "/standin/scale.py"), QStringLiteral("--state"),
                                       m_dir.path(), QStringLiteral("--owner-pid"), QString::number(::getpid())}
                           + argumentos);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    if (!m_process.waitForStarted()) {
        m_failure = QStringLiteral("the stand-in scale did not start: ") + m_process.errorString();
        return;
    }
    QFile env(m_dir.filePath(QStringLiteral("scale.env")));
    const QDeadlineTimer prazo(20000);
    // Polls every 20 ms for up to 20 s, stopping early if the process exits; the file may still be
    // missing afterwards, and open() then reports it.
    while (!env.exists() && !prazo.hasExpired() && m_process.state() == QProcess::Running)
        QThread::msleep(20);
    if (!env.open(QIODevice::ReadOnly)) {
        m_failure = QStringLiteral("the stand-in scale wrote no scale.env");
        return;
    }
    for (const QByteArray& linha : env.readAll().split('\n')) {
        if (linha.startsWith("SCALE_TCP_PORT="))
            m_tcpPort = linha.mid(15).toInt();
        else if (linha.startsWith("SCALE_TTY="))
            m_tty = QString::fromUtf8(linha.mid(10));
    }
}

ScaleStandIn::~ScaleStandIn()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ScaleStandIn::answer(const QByteArray& json)
{
    QFile f(m_dir.filePath(QStringLiteral("answer.json.tmp")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(json);
        f.close();
        QFile::remove(m_dir.filePath(QStringLiteral("answer.json")));
        // Writing under a .tmp name and renaming makes answer.json appear only once it is
        // complete.
        f.rename(m_dir.filePath(QStringLiteral("answer.json")));
    }
}
