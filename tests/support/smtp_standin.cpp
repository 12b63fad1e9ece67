/*
 * Starts standin/smtp_standin.py with a temporary state folder and reads its port from the first
 * line it prints; counts, messages and envelopes are then read from the files the script leaves in
 * that folder, named by message number.
 */
#include "support/smtp_standin.h"

#include "support/loopback.h"

#include <QDir>
#include <QFile>

SmtpStandIn::SmtpStandIn(const QStringList& options)
{
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(QLX_SOURCE_DIR "/standin/smtp_standin.py"), QStringLiteral("--state"),
                                m_dir.path()}
                        + options);
    // Waits until a whole line is available or the process exits; if that line does not start with
    // PORT=, port() stays 0.
    while (m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
        m_process.waitForReadyRead(1000);
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT="))
        m_port = line.mid(5).toInt();
}

SmtpStandIn::~SmtpStandIn()
{
    // Closing its stdin is the first request to end; kill follows if it has not exited within five
    // seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

int SmtpStandIn::received() const
{
    return static_cast<int>(QDir(m_dir.path()).entryList({QStringLiteral("mail-*.eml")}).size());
}

int SmtpStandIn::sessions() const
{
    QFile f(m_dir.filePath(QStringLiteral("sessions.log")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The newline count of the log is the session count; a missing log means 0.
    return static_cast<int>(f.readAll().count('\n'));
}

QString SmtpStandIn::mailPath(int n) const
{
    return m_dir.filePath(QStringLiteral("mail-%1.eml").arg(n));
}

nlohmann::json SmtpStandIn::envelope(int n) const
{
    QFile f(m_dir.filePath(QStringLiteral("mail-%1.json").arg(n)));
    // A missing file yields an empty object, while malformed JSON throws from parse.
    if (!f.open(QIODevice::ReadOnly))
        return nlohmann::json::object();
    return nlohmann::json::parse(f.readAll().toStdString());
}

nlohmann::json readMail(const QString& path)
{
    return pythonJson(QStringLiteral(QLX_SOURCE_DIR "/tests/reports/read_mail.py"), {path});
}

SmtpAccount standInAccount(int port)
{
    SmtpAccount a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = port;
    a.user = QStringLiteral("balanca@patio.test");
    a.password = QString::fromLatin1(standInSmtpPassword);
    a.connectTimeoutSec = 5;
    a.timeoutSec = 20;
    return a;
}
