/*
 * Sends one MIME message over SMTP with libcurl, either on the calling thread or through a worker.
 * sendMail checks the headers, builds the MIME text once, then calls attempt with the same bytes
 * until one attempt succeeds or fails for good. Each attempt sets up a fresh libcurl handle,
 * streams the bytes through readMessage and reports stages through the optional callback.
 * MailSendJob runs sendMail on a QThread and reposts every stage and the final result as queued
 * calls on itself, so receivers see them on the job's thread in the order they were posted.
 */
#include "reports/smtp_sender.h"

#include <QDateTime>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

// State shared with readMessage through CURLOPT_READDATA: the bytes to upload, how many have been
// handed over, whether the body was asked for yet, and the stage callback, which may be empty.
struct Upload {
    QByteArray data;
    qsizetype offset = 0;
    bool dataStarted = false;
    const std::function<void(SmtpStage)>* onStage = nullptr;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* userData)
{
    auto* up = static_cast<Upload*>(userData);
    if (!up->dataStarted) {
        // libcurl asks for the body only after MAIL FROM and RCPT TO were accepted.
        up->dataStarted = true;
        if (up->onStage && *up->onStage)
            (*up->onStage)(SmtpStage::Data);
    }
    // Copies at most one buffer's worth; once offset reaches the end, n is 0, which tells libcurl
    // the body is complete. For example, 10000 bytes with a 4096-byte buffer go as 4096, 4096,
    // 1808, then 0.
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(up->data.size() - up->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, up->data.constData() + up->offset, n);
    up->offset += static_cast<qsizetype>(n);
    return n;
}

// Failures worth another attempt: the server could not be reached, the
// connection broke or nothing came back in time. A refused login, sender or
// recipient would be refused again (and repeated logins can lock the account).
bool worthRetrying(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
        return true;
    default:
        return false;
    }
}

struct Attempt {
    SmtpResult result;
    bool retry = false;
};

QString smtpUrl(const SmtpAccount& account)
{
    QString host = account.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return QStringLiteral("smtp://%1:%2/").arg(host).arg(account.port);
}

Attempt attempt(const SmtpAccount& account, const MailMessage& message, const QByteArray& mime,
                const std::function<void(SmtpStage)>& onStage)
{
    // curl_global_init runs once per process, on the first attempt, whichever thread makes it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl)
        return {{false, QStringLiteral("libcurl: curl_easy_init failed")}, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtpUrl(account).toUtf8();
    const QByteArray user = account.user.toUtf8();
    // Kept non-const so this copy can be overwritten with zeros once libcurl is done with it.
    QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    const QByteArray from = "<" + message.from.address.trimmed().toUtf8() + ">";
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // The settings name a plain connection; STARTTLS is used whenever the server
    // offers it so the password need not cross the network in clear.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.connectTimeoutSec) * 1000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(account.timeoutSec) * 1000L);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_slist* recipients = nullptr;
    // Cc addresses join the envelope recipients after the To ones; each is trimmed and wrapped in
    // angle brackets.
    for (const QString& a : message.to + message.cc)
        recipients = curl_slist_append(recipients, ("<" + a.trimmed().toUtf8() + ">").constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    Upload upload{mime, 0, false, &onStage};
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));

    // These three stages are reported before curl_easy_perform starts, so they mark the dialogue
    // beginning, not the server accepting each step; Data comes later, from readMessage.
    if (onStage) {
        onStage(SmtpStage::Login);
        onStage(SmtpStage::Sending);
        onStage(SmtpStage::Recipients);
    }
    const CURLcode code = curl_easy_perform(curl);
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    password.fill('\0');

    SmtpResult result;
    // Accepted means libcurl finished the whole dialogue and the server took the
    // data (a 2xx reply to the end of data), nothing less.
    result.sent = code == CURLE_OK && upload.dataStarted && upload.offset == mime.size();
    if (!result.sent) {
        const QString detail = QString::fromUtf8(errorBuffer).trimmed();
        result.error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
        // A CURLE_OK that did not upload the whole body replaces libcurl's text with this message.
        if (code == CURLE_OK)
            result.error = QStringLiteral("o servidor não recebeu a mensagem");
    }
    return {result, !result.sent && worthRetrying(code)};
}

} // namespace

SmtpResult sendMail(const SmtpAccount& account, const MailMessage& message,
                    const std::function<void(SmtpStage)>& onStage)
{
    const auto report = [&](SmtpStage s) {
        if (onStage)
            onStage(s);
    };
    report(SmtpStage::Start);
    const QString fault = mailHeaderFault(message);
    if (!fault.isEmpty())
        return {false, fault};
    report(SmtpStage::Headers);
    QByteArray mime;
    try {
        // The boundary is "=_qlx_" plus the 32 hex digits of a fresh UUID, so each send gets its
        // own.
        mime = buildMime(message, QDateTime::currentDateTimeUtc(),
                         "=_qlx_" + QUuid::createUuid().toByteArray(QUuid::Id128));
    } catch (const std::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    SmtpResult result;
    // At least one attempt runs even when attempts is 0 or negative; the loop stops at the first
    // success or at a failure worthRetrying rejects, and the last attempt's result is returned.
    for (int i = 0; i < std::max(1, account.attempts); ++i) {
        const Attempt tentativa = attempt(account, message, mime, onStage);
        result = tentativa.result;
        if (!tentativa.retry)
            break;
    }
    // Logout is reported only for an accepted message.
    if (result.sent)
        report(SmtpStage::Logout);
    return result;
}

MailSendJob::MailSendJob(SmtpAccount account, MailMessage message, QObject* parent)
    : QObject(parent), m_account(std::move(account)), m_message(std::move(message))
{
    // Registered so SmtpStage and SmtpResult can travel through queued signal connections.
    qRegisterMetaType<SmtpStage>();
    qRegisterMetaType<SmtpResult>();
}

MailSendJob::~MailSendJob()
{
    // Joins the worker before the members it reads are destroyed.
    wait();
}

void MailSendJob::start()
{
    // A job starts once; later calls do nothing, even after the worker has finished.
    if (m_thread)
        return;
    // The signals are emitted on the owner's thread, through its event queue,
    // whatever way a receiver connects: the worker only posts them.
    m_thread = QThread::create([this] {
        const SmtpResult result = sendMail(m_account, m_message, [this](SmtpStage s) {
            QMetaObject::invokeMethod(this, [this, s] { emit stage(s); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
    });
    // Parented to the job, so the QThread object is deleted with it.
    m_thread->setParent(this);
    m_thread->start();
}

void MailSendJob::wait()
{
    // Returns at once when start was never called.
    if (m_thread)
        m_thread->wait();
}
