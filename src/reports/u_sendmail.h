#pragma once

#include "reports/smtp_sender.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

// The small progress window around one send: it starts the sender on its
// worker shortly after it is shown, shows each stage as it is reported and
// closes itself when the send has ended. enviou is read by the caller after
// it closes. The worker is joined before the window's own parts are freed.
class TfSendMail : public QDialog {
    Q_OBJECT

public:
    TfSendMail(SmtpAccount account, MailMessage message, QWidget* owner = nullptr);
    ~TfSendMail() override;

    bool enviou = false;

    // Handlers, public so that a test drives them. The stages and the end of
    // the send arrive on this window's thread.
    void TimerSendTimer();
    void MailSendarMailProcess(SmtpStage stage);
    // The server accepted the message. Once the send has failed, it stays a
    // failure whatever is reported after.
    void mailSent();
    void mailFailed(const QString& error);

    // Sending cannot be cancelled: the window closes itself when it is over.
    void reject() override;

    QLabel* Label1 = nullptr;
    QLabel* lbl_msg = nullptr;
    QPushButton* btn_Fechar = nullptr;
    QTimer* TimerSend = nullptr;
    QTimer* TimerClose = nullptr;

private:
    void showMessage(const QString& text, const QColor& color);
    bool sending() const;

    std::unique_ptr<MailSendJob> m_job;
    bool m_failed = false;
};
