/*
 * Sends mail through sendMail and MailSendJob to an SmtpStandIn server on a local port, then
 * checks what that server records. It records the envelope as JSON, the message as a separate
 * reader parses it, and its counts of messages and sessions. SetUp writes two binary attachments
 * into a temporary directory. message() rebuilds the same MailMessage on every call: accented
 * names, three recipients, one copy and both files. The cases cover login, a refused login,
 * dropped and closed connections, no listener, STARTTLS checked against the station's authority
 * file, line breaks in headers, a missing attachment and the worker thread's signals.
 */
#include "reports/mail_message.h"
#include "reports/smtp_sender.h"
#include "support/loopback.h"
#include "support/smtp_standin.h"
#include "support/standin_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class MailSender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        // Different sizes give the two attachments different content, so a swap between them would
        // show.
        m_pdf = writeFile(QStringLiteral("Durvanel_Mov_20260101a20260131_202602011030.pdf"), 70000);
        m_xlsx = writeFile(QStringLiteral("Durvanel_Mov_20260101a20260131_202602011030.xlsx"), 9000);
    }

    QString writeFile(const QString& name, int size)
    {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((i * 131 + i / 7) & 0xff);
        const QString path = m_files.filePath(name);
        QFile f(path);
        // This uses EXPECT because gtest's ASSERT cannot be used in a function that returns a
        // value. A failed open is reported and the test goes on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // An unreadable file gives empty bytes, which then fail the base64 comparison instead of
        // stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    MailMessage message() const
    {
        MailMessage m;
        m.from = {QStringLiteral("balanca@patio.test"), QStringLiteral("Pátio Durvanel – Balança")};
        // Reply-To equals From, and the test expects the notification header to carry the same
        // name and address.
        m.replyTo = m.from;
        m.to = {QStringLiteral("ana@cliente.test"), QStringLiteral("jose@cliente.test"),
                QStringLiteral("nova@outro.test")};
        m.cc = {QStringLiteral("copia@patio.test")};
        m.subject = QStringLiteral("Movimentação 01/01/2026 a 31/01/2026 – período 01/01/2026 a 31/01/2026");
        m.htmlBody = QStringLiteral("<html><p>Segue a movimentação do período: <b>ção</b></p></html>");
        // The xlsx comes first, and the server check expects the attachments in this order.
        m.attachments = {m_xlsx, m_pdf};
        return m;
    }

    static SmtpAccount account(int port) { return standInAccount(port); }

    QTemporaryDir m_files;
    QString m_pdf;
    QString m_xlsx;
};

TEST_F(MailSender, TheServerGetsEveryPartAsAnotherReaderSeesIt)
{
    SmtpStandIn server;
    ASSERT_GT(server.port(), 0);
    const SmtpResult result = sendMail(account(server.port()), message());
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    ASSERT_EQ(server.received(), 1);

    const nlohmann::json envelope = server.envelope(1);
    EXPECT_EQ(envelope["from"], "<balanca@patio.test>");
    // The envelope lists the To addresses in order, then the copy. The copy reaches the server
    // only through the envelope.
    EXPECT_EQ(envelope["rcpt"], nlohmann::json::array({"<ana@cliente.test>", "<jose@cliente.test>",
                                                       "<nova@outro.test>", "<copia@patio.test>"}));
    const nlohmann::json mail = readMail(server.mailPath(1));
    // An empty defects array means the reader found nothing malformed in the message.
    EXPECT_EQ(mail["defects"], nlohmann::json::array());
    EXPECT_EQ(mail["subject"], message().subject.toStdString());
    EXPECT_EQ(mail["from_name"], "Pátio Durvanel – Balança");
    EXPECT_EQ(mail["from_address"], "balanca@patio.test");
    EXPECT_EQ(mail["reply_to"], "Pátio Durvanel – Balança <balanca@patio.test>");
    EXPECT_EQ(mail["to"], nlohmann::json::array({"ana@cliente.test", "jose@cliente.test", "nova@outro.test"}));
    EXPECT_EQ(mail["cc"], nlohmann::json::array({"copia@patio.test"}));
    EXPECT_EQ(mail["notification"], "Pátio Durvanel – Balança <balanca@patio.test>");
    EXPECT_EQ(mail["html"], message().htmlBody.toStdString());
    EXPECT_EQ(mail["html_charset"], "utf-8");
    ASSERT_EQ(mail["attachments"].size(), 2u);
    const QString paths[] = {m_xlsx, m_pdf};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mail["attachments"][i]["filename"], QFileInfo(paths[i]).fileName().toStdString());
        // Only the file name, not the full path, reaches the attachment. Its base64 must match the
        // file's bytes exactly.
        EXPECT_EQ(mail["attachments"][i]["base64"], bytesOf(paths[i]).toBase64().toStdString());
    }
}

TEST_F(MailSender, WithoutCopyNoCcHeader)
{
    SmtpStandIn server;
    MailMessage m = message();
    m.cc.clear();
    ASSERT_TRUE(sendMail(account(server.port()), m).sent);
    EXPECT_EQ(readMail(server.mailPath(1))["cc"], nlohmann::json::array());
    // Without a copy, only the three To addresses reach the envelope.
    EXPECT_EQ(server.envelope(1)["rcpt"].size(), 3u);
}

// How the server's side of the dialogue ends a send.
struct ServerCase {
    const char* name;
    QStringList options;
    // When absent is set, no server listens on the port the account uses.
    bool absent;
    bool sent;
    bool loggedIn;
    int sessions; // connections the server took with two attempts allowed
};

TEST_F(MailSender, ServerBehaviours)
{
    // The session counts follow from two allowed attempts. A refused login is not retried, so it
    // gives 1. A drop after the data is retried and fails again, giving 2. A first connection that
    // closes is retried and succeeds, also giving 2.
    const ServerCase cases[] = {
        {"login required and given", {QStringLiteral("--login"), QStringLiteral("balanca@patio.test:s3gr3d0-SMTP")}, false, true, true, 1},
        // A refused login is not tried again: repeated logins can lock the account.
        {"login refused", {QStringLiteral("--refuse-login")}, false, false, false, 1},
        {"connection dropped after the data", {QStringLiteral("--drop")}, false, false, false, 2},
        // A connection that breaks is tried again, and the second one goes through.
        {"first connection closed at once", {QStringLiteral("--close-first"), QStringLiteral("1")}, false, true, false, 2},
        {"no server listening", {}, true, false, false, 0},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpStandIn server(c.options);
        int port = server.port();
        if (c.absent) {
            // The server object still exists, so its counters read zero, while the account points
            // at a port nothing listens on.
            port = unusedPort();
        }
        SmtpAccount a = account(port);
        // Two attempts let the retry cases show up as a second session.
        a.attempts = 2;
        const SmtpResult result = sendMail(a, message());
        EXPECT_EQ(result.sent, c.sent) << result.error.toStdString();
        EXPECT_EQ(server.received(), c.sent ? 1 : 0);
        // The error text is empty exactly when the mail was sent.
        EXPECT_EQ(result.error.isEmpty(), c.sent);
        // Whatever the failure, the account password must not appear in the error text.
        EXPECT_FALSE(result.error.contains(QStringLiteral("s3gr3d0")));
        EXPECT_EQ(server.sessions(), c.sessions);
        if (c.sent) {
            EXPECT_EQ(server.envelope(1)["auth"], c.loggedIn);
        }
    }
}

TEST_F(MailSender, StartTlsWhenOfferedVerifiedWithTheStationsAuthorities)
{
    StandIn& standin = StandIn::instance();
    ASSERT_TRUE(standin.failure().isEmpty()) << standin.failure().toStdString();
    const QString dir = standin.stateDir();
    SmtpStandIn server({QStringLiteral("--starttls"), dir + QStringLiteral("/server.pem"),
                        dir + QStringLiteral("/server.key"), QStringLiteral("--login"),
                        QStringLiteral("balanca@patio.test:s3gr3d0-SMTP")});
    SmtpAccount a = account(server.port());
    // caFile holds the authority the station trusts, and the server's certificate and key come
    // from the same state directory.
    a.caFile = standin.caFile();
    const SmtpResult result = sendMail(a, message());
    ASSERT_TRUE(result.sent) << result.error.toStdString();
    EXPECT_EQ(server.envelope(1)["tls"], true);
    EXPECT_EQ(server.envelope(1)["auth"], true);

    // An authority the station does not trust: nothing is sent, not even in clear.
    SmtpAccount untrusted = a;
    // The file holds no authority that signed the server certificate, so verification fails. One
    // attempt keeps it to a single try, and received stays at 1 from the earlier send.
    untrusted.caFile = m_xlsx;
    untrusted.attempts = 1;
    EXPECT_FALSE(sendMail(untrusted, message()).sent);
    EXPECT_EQ(server.received(), 1);
}

TEST_F(MailSender, LineBreaksInHeaderFieldsAreRefusedBeforeAnyConnection)
{
    using Change = void (*)(MailMessage&);
    // Each change puts a CR or LF into one header field: the subject, the From name and address,
    // the Reply-To name, one To and one Cc.
    const Change changes[] = {
        [](MailMessage& m) { m.subject += QStringLiteral("\r\nBcc: intruso@fora.test"); },
        [](MailMessage& m) { m.from.name = QStringLiteral("Balança\nBcc: intruso@fora.test"); },
        [](MailMessage& m) { m.from.address = QStringLiteral("balanca@patio.test\r\nX: y"); },
        [](MailMessage& m) { m.replyTo.name = QStringLiteral("a\rb"); },
        [](MailMessage& m) { m.to[1] = QStringLiteral("jose@cliente.test\nBcc: intruso@fora.test"); },
        [](MailMessage& m) { m.cc[0] = QStringLiteral("copia@patio.test\r\n"); },
    };
    SmtpStandIn server;
    for (Change change : changes) {
        MailMessage m = message();
        change(m);
        EXPECT_FALSE(mailHeaderFault(m).isEmpty());
        // Three layers are checked: mailHeaderFault names a fault, buildMime throws runtime_error,
        // and sendMail fails. The server count staying at 0 shows the refusal comes before any
        // connection.
        EXPECT_THROW(buildMime(m, QDateTime::currentDateTimeUtc(), "b"), std::runtime_error);
        EXPECT_FALSE(sendMail(account(server.port()), m).sent);
    }
    EXPECT_EQ(server.received(), 0);
}

TEST_F(MailSender, AMissingAttachmentSendsNothing)
{
    SmtpStandIn server;
    MailMessage m = message();
    // The file is removed after message() has captured its path, so the send meets a path that no
    // longer exists.
    QFile::remove(m_pdf);
    const SmtpResult result = sendMail(account(server.port()), m);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(server.received(), 0);
}

TEST(MailEncodedWord, PlainAsciiStaysAsItIsAccentsAreEncoded)
{
    // Plain ASCII stays unwrapped, while accented text becomes an RFC 2047 encoded word in UTF-8
    // with base64.
    EXPECT_EQ(encodedWord(QStringLiteral("Movimento")), QByteArray("Movimento"));
    EXPECT_TRUE(encodedWord(QStringLiteral("Movimentação")).startsWith("=?UTF-8?B?"));
}

// The worker's stages and result arrive on the thread that owns the job, in
// order; the result is the server's acceptance and nothing else.
TEST_F(MailSender, WorkerHandsStagesAndResultToTheOwnersThread)
{
    SmtpStandIn server;
    MailSendJob job(account(server.port()), message());
    QList<SmtpStage> stages;
    QList<QThread*> threads;
    QList<SmtpResult> results;
    // Each handler records the thread it runs on, and the job belongs to the test thread.
    QObject::connect(&job, &MailSendJob::stage, [&](SmtpStage s) {
        stages << s;
        threads << QThread::currentThread();
    });
    QObject::connect(&job, &MailSendJob::finished, [&](SmtpResult r) {
        results << r;
        threads << QThread::currentThread();
    });
    job.start();
    // Polls for up to 600 rounds of 50 ms of events plus 50 ms of sleep, about a minute, and stops
    // once a result arrives. The worker's signals are delivered here only while events are
    // processed.
    for (int i = 0; i < 600 && results.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].sent) << results[0].error.toStdString();
    // Seven stages arrive, each once, in this exact order.
    EXPECT_EQ(stages, (QList<SmtpStage>{SmtpStage::Start, SmtpStage::Headers, SmtpStage::Login, SmtpStage::Sending,
                                        SmtpStage::Recipients, SmtpStage::Data, SmtpStage::Logout}));
    for (QThread* t : threads)
        EXPECT_EQ(t, QThread::currentThread());
}

TEST_F(MailSender, AJobFreedWhileSendingJoinsItsWorker)
{
    SmtpStandIn server;
    bool delivered = false;
    {
        auto job = std::make_unique<MailSendJob>(account(server.port()), message());
        QObject::connect(job.get(), &MailSendJob::finished, [&](SmtpResult) { delivered = true; });
        job->start();
    } // freed at once: the destructor waits for the worker
    // The destructor returned only after the worker finished the send, so the server already holds
    // the message.
    EXPECT_EQ(server.received(), 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered); // the receiver went with the job: no late call into freed state
}

} // namespace
