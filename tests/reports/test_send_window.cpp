/*
 * Exercises the mail-sending dialog TfSendMail in five areas: its state right after construction,
 * the text each SMTP stage puts on its label, the rule that an error outcome beats a later
 * completion, a full modal send to a local SMTP server, and destruction while a send is running.
 * SetUp writes a 3000-byte attachment into a temporary folder. message() builds every test's mail
 * around that file, so all tests start from the same message. Tests that must not reach a server
 * use unusedPort(); tests that must reach one start SmtpStandIn and use its port.
 */
#include "core/timings.h"
#include "reports/mail_texts.h"
#include "reports/u_sendmail.h"
#include "support/loopback.h"
#include "support/recording_prompts.h"
#include "support/smtp_standin.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SendWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        // Written before any test runs so that message() attaches a file that exists; the 3000
        // bytes are filler.
        m_anexo = m_files.filePath(QStringLiteral("Durvanel_Mov_20250310a20250312_202503121030.xlsx"));
        QFile f(m_anexo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }

    static SmtpAccount account(int port) { return standInAccount(port); }

    MailMessage message() const
    {
        MailMessage m;
        m.from = {QStringLiteral("balanca@patio.test"), QStringLiteral("Balança")};
        m.replyTo = m.from;
        m.to = {QStringLiteral("ana@cliente.test")};
        m.subject = QStringLiteral("Movimento");
        m.htmlBody = QStringLiteral("<html>ok</html>");
        m.attachments = {m_anexo};
        return m;
    }

    QTemporaryDir m_files;
    QString m_anexo;
    RecordingPrompts prompts;
};

TEST_F(SendWindow, StartsSendingTwoSecondsAfterItIsCreated)
{
    // No event loop runs in this test, so TimerSend never fires; the test reads only what the
    // constructor set.
    TfSendMail janela(account(unusedPort()), message());
    EXPECT_TRUE(janela.TimerSend->isActive());
    EXPECT_TRUE(janela.TimerSend->isSingleShot());
    EXPECT_EQ(janela.TimerSend->interval(), timings().mailSendAfterMs);
    EXPECT_EQ(janela.lbl_msg->text(), QStringLiteral("ENVIANDO EMAIL, POR FAVOR, AGUARDE ...."));
    EXPECT_TRUE(janela.btn_Fechar->isHidden());
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(janela.enviou);
}

TEST_F(SendWindow, EachStageShowsItsText)
{
    TfSendMail janela(account(unusedPort()), message());
    // Stopping TimerSend keeps a send from starting, so only the stage calls below change lbl_msg.
    janela.TimerSend->stop();
    const std::pair<SmtpStage, const char*> casos[] = {
        {SmtpStage::Start, "INCIANDO O ENVIO ..."},
        {SmtpStage::Headers, "CONFIGURANDO CABEÇALHO ..."},
        {SmtpStage::Login, "LOGANDO NO SERVIDOR DE EMAIL ..."},
        {SmtpStage::Sending, "INICIANDO O ENVIO ..."},
        {SmtpStage::Recipients, "PROCESSANDO LISTA DE DESTINATÁRIOS ..."},
        {SmtpStage::Data, "ENVIANDO A MENSAGEM ..."},
        {SmtpStage::Logout, "FAZENDO LOGOUT NO SERVIDOR ..."},
    };
    // Each stage must replace the whole label text, so the checks compare for equality rather than
    // containment.
    for (const auto& [stage, texto] : casos) {
        janela.MailSendarMailProcess(stage);
        EXPECT_EQ(janela.lbl_msg->text(), QString::fromUtf8(texto));
    }
}

// A completion reported after an error must not turn the failed send into a
// success.
TEST_F(SendWindow, ACompletionAfterAnErrorStaysAFailure)
{
    TfSendMail janela(account(unusedPort()), message());
    janela.TimerSend->stop();
    // Failure first, then completion: after both, enviou must stay false, the error text must
    // remain, the close button must show and the error close timer must run.
    janela.mailFailed(QStringLiteral("Login denied"));
    janela.mailSent();
    EXPECT_FALSE(janela.enviou);
    EXPECT_EQ(janela.lbl_msg->text(), QStringLiteral("ERRO AO ENVIAR!"));
    EXPECT_FALSE(janela.btn_Fechar->isHidden());
    EXPECT_TRUE(janela.btn_Fechar->isEnabled());
    // The error reaches prompts exactly once, prefixed with "Erro: ".
    EXPECT_EQ(prompts.errors, QStringList{QStringLiteral("Erro: Login denied")});
    EXPECT_EQ(janela.TimerClose->interval(), timings().mailCloseAfterErrorMs);
    EXPECT_TRUE(janela.TimerClose->isActive());
}

TEST_F(SendWindow, ShownModallyItSendsAndClosesItself)
{
    SmtpStandIn server;
    ASSERT_GT(server.port(), 0);
    TfSendMail janela(account(server.port()), message());
    // A zero interval starts the send as soon as exec() enters its event loop, instead of after
    // mailSendAfterMs.
    janela.TimerSend->start(0);
    // exec() returns only when the dialog closes itself after the send; if it never closes, the
    // test hangs here.
    janela.exec();
    EXPECT_TRUE(janela.enviou);
    EXPECT_EQ(janela.lbl_msg->text(), QStringLiteral("MENSAGEM ENVIADA COM SUCESSO."));
    EXPECT_EQ(server.received(), 1);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(SendWindow, AWindowFreedWhileSendingJoinsTheWorkerFirst)
{
    SmtpStandIn server;
    auto janela = std::make_unique<TfSendMail>(account(server.port()), message());
    // Called directly to start the send without an event loop; reset() then destroys the window
    // mid-send, and the server still counting one message shows the worker was joined before
    // destruction.
    janela->TimerSendTimer();
    janela.reset();
    EXPECT_EQ(server.received(), 1);
}

TEST_F(SendWindow, EscapeDoesNotCloseItWhileSending)
{
    TfSendMail janela(account(unusedPort()), message());
    janela.show();
    // reject() is what Escape calls on a QDialog; while the send is pending the window must stay
    // visible.
    janela.reject();
    EXPECT_TRUE(janela.isVisible());
}

} // namespace
