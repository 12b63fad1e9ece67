#pragma once

#include "reports/mail_message.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// Where and as whom the message is sent ("E-mail" page of the settings).
// The password is only handed to libcurl: never logged nor shown.
struct SmtpAccount {
    QString host;
    int port = 25;
    QString user;
    QString password;
    QString caFile;          // empty: the system's authorities
    int connectTimeoutSec = 15;
    int timeoutSec = 120;
    int attempts = 4;
};

// The stages a send goes through, in order, as the progress window shows them.
enum class SmtpStage { Start, Headers, Login, Sending, Recipients, Data, Logout };

struct SmtpResult {
    bool sent = false;   // the server accepted the message
    QString error;       // why not, when not
};

// Sends the message over SMTP: STARTTLS when the server offers it, with the
// certificate and host name verified; a plain dialogue when it offers none.
// Tries up to account.attempts times while the server cannot be reached, the
// connection breaks or it does not answer in time; any other failure (a
// refused login, say) ends at once. Blocking: run it off the main thread.
SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message,
                    const std::function<void(SmtpStage)>& onStage = {});

// sendMail on a worker thread; stages and the result are emitted on the
// owner's thread, in order, through its event queue. The thread is joined on
// destruction, and what it had not yet delivered is dropped with the job.
class MailSendJob : public QObject {
    Q_OBJECT
public:
    MailSendJob(SmtpAccount account, MailMessage message, QObject* parent = nullptr);
    ~MailSendJob() override;

    void start();
    bool isRunning() const { return m_thread && m_thread->isRunning(); }
    // Blocks until the worker has ended (the result signal may still be queued).
    void wait();

signals:
    void stage(SmtpStage stage);
    void finished(SmtpResult result);

private:
    SmtpAccount m_account;
    MailMessage m_message;
    QThread* m_thread = nullptr;
};

Q_DECLARE_METATYPE(SmtpStage)
Q_DECLARE_METATYPE(SmtpResult)
