/*
 * A frameless progress window around one MailSendJob, which receives the account and the message.
 * A single-shot TimerSend, started at the end of the constructor, starts the job. The job's stage
 * signal updates the label, and its finished signal leads to mailSent or mailFailed. TimerClose
 * then ends the dialog, Accepted only when enviou is set. m_failed latches a failure so that
 * nothing reported later can overwrite it.
 */
#include "reports/u_sendmail.h"
#include "core/timings.h"

#include "core/prompts.h"
#include "reports/mail_texts.h"
#include "ui/hourglass.h"
#include "ui/message_line.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfSendMail::TfSendMail(SmtpAccount account, MailMessage message, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_job(std::make_unique<MailSendJob>(std::move(account), std::move(message)))
{
    setObjectName(QStringLiteral("fSendMail"));

    auto* moldura = new QFrame(this);
    moldura->setObjectName(QStringLiteral("pnl_Frame"));
    // A grey frame around a panel filled with the window's own colour; the 4-pixel margins leave a
    // grey border around the frameless window.
    moldura->setAutoFillBackground(true);
    QPalette cinza = moldura->palette();
    cinza.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    moldura->setPalette(cinza);

    Label1 = new QLabel(moldura);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    QPalette branco = Label1->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(branco);

    auto* painel = new QFrame(moldura);
    painel->setObjectName(QStringLiteral("pnl_Msg"));
    painel->setAutoFillBackground(true);
    painel->setPalette(QPalette(palette().color(QPalette::Window)));
    lbl_msg = new QLabel(QStringLiteral("ENVIANDO EMAIL, POR FAVOR, AGUARDE ...."), painel);
    lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    lbl_msg->setTextFormat(Qt::PlainText);
    lbl_msg->setFont(negrito);
    lbl_msg->setAlignment(Qt::AlignCenter);
    lbl_msg->setWordWrap(true);
    btn_Fechar = new QPushButton(QStringLiteral("Fechar"), painel);
    btn_Fechar->setObjectName(QStringLiteral("btn_Fechar"));
    // Stays hidden and disabled until a send fails.
    btn_Fechar->setVisible(false);
    btn_Fechar->setEnabled(false);
    auto* layoutPainel = new QVBoxLayout(painel);
    layoutPainel->addWidget(lbl_msg, 1);
    layoutPainel->addWidget(btn_Fechar, 0, Qt::AlignRight);

    auto* layoutMoldura = new QVBoxLayout(moldura);
    layoutMoldura->setContentsMargins(4, 4, 4, 4);
    layoutMoldura->addWidget(Label1);
    layoutMoldura->addWidget(painel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(moldura);
    resize(420, 130);

    TimerSend = new QTimer(this);
    TimerSend->setObjectName(QStringLiteral("TimerSend"));
    // Fires once, mailSendAfterMs after construction, and starts the job.
    TimerSend->setSingleShot(true);
    TimerSend->setInterval(timings().mailSendAfterMs);
    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setSingleShot(true);

    connect(TimerSend, &QTimer::timeout, this, &TfSendMail::TimerSendTimer);
    // Both TimerClose and btn_Fechar call done() directly, so the guard in reject() does not hold
    // them back.
    connect(TimerClose, &QTimer::timeout, this, [this] { done(enviou ? Accepted : Rejected); });
    connect(btn_Fechar, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(m_job.get(), &MailSendJob::stage, this, &TfSendMail::MailSendarMailProcess);
    connect(m_job.get(), &MailSendJob::finished, this, [this](const SmtpResult& result) {
        if (result.sent)
            mailSent();
        else
            mailFailed(result.error);
    });

    TimerSend->start();
}

TfSendMail::~TfSendMail()
{
    // The job joins its worker as it is freed, before the labels go.
    m_job.reset();
}

bool TfSendMail::sending() const
{
    // False both before the job is started and after it has ended.
    return m_job && m_job->isRunning();
}

void TfSendMail::reject()
{
    // Esc and close requests are ignored while the start is pending and while the worker runs;
    // once the send has ended they close the window normally.
    if (sending() || TimerSend->isActive())
        return;
    QDialog::reject();
}

void TfSendMail::TimerSendTimer()
{
    TimerSend->stop();
    m_job->start();
}

void TfSendMail::showMessage(const QString& text, const QColor& color)
{
    QPalette p = lbl_msg->palette();
    p.setColor(QPalette::WindowText, color);
    lbl_msg->setPalette(p);
    lbl_msg->setText(text);
    // Paints the label at once rather than waiting for the next event-loop pass.
    lbl_msg->repaint();
}

void TfSendMail::MailSendarMailProcess(SmtpStage stage)
{
    // After a failure, a late stage report must not replace the error text.
    if (m_failed)
        return;
    showMessage(stageText(stage), palette().color(QPalette::WindowText));
}

void TfSendMail::mailSent()
{
    if (m_failed)
        return;
    showMessage(QStringLiteral("MENSAGEM ENVIADA COM SUCESSO."), MessageLine::successColor());
    restoreDefaultCursor();
    enviou = true;
    TimerClose->start(timings().mailCloseAfterSentMs);
}

void TfSendMail::mailFailed(const QString& error)
{
    // Set first, so any stage or success reported afterwards is ignored.
    m_failed = true;
    enviou = false;
    btn_Fechar->setVisible(true);
    btn_Fechar->setEnabled(true);
    showMessage(QStringLiteral("ERRO AO ENVIAR!"), MessageLine::errorColor());
    // The window shows its error state before the error prompt appears.
    repaint();
    restoreDefaultCursor();
    prompts().showError(QStringLiteral("Erro: ") + error);
    // The dialog closes itself as Rejected after mailCloseAfterErrorMs, unless "Fechar" is clicked
    // first.
    TimerClose->start(timings().mailCloseAfterErrorMs);
}
