#pragma once

#include "reports/smtp_sender.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

// standin/smtp_standin.py on a free loopback port, keeping what it receives
// in its own folder; ends with the object.
class SmtpStandIn {
public:
    explicit SmtpStandIn(const QStringList& options = {});
    ~SmtpStandIn();
    SmtpStandIn(const SmtpStandIn&) = delete;
    SmtpStandIn& operator=(const SmtpStandIn&) = delete;

    int port() const { return m_port; }
    int received() const;
    // Connections the server has taken so far.
    int sessions() const;
    QString mailPath(int n) const;
    // {"from", "rcpt", "tls", "auth"} of the n-th message (from 1).
    nlohmann::json envelope(int n) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A received message as Python's email package reads it
// (tests/reports/read_mail.py).
nlohmann::json readMail(const QString& path);

// The station's account on a stand-in at that loopback port: user
// "balanca@patio.test", password standInSmtpPassword, short time-outs.
inline constexpr char standInSmtpPassword[] = "s3gr3d0-SMTP";
SmtpAccount standInAccount(int port);
