/*
 * Wraps libcurl easy handles for the program's outgoing HTTP exchanges. CurlEasy sets up a handle
 * from WebSettings, and collectBody sends the reply into a size-capped buffer through appendBody.
 * perform and error then report any transport failure. exchange joins these steps into an
 * HttpReply, and httpPost and httpGet each build a fresh handle per call, set the address and
 * method, and hand the handle to exchange. postWs sends JSON text as a POST over HTTPS only and
 * keeps just the reply body, whatever the status.
 */
#include "web/web_transport.h"

#include <mutex>
#include <stdexcept>

namespace {

const char kFormType[] = "application/x-www-form-urlencoded";

// libcurl's write callback: each chunk is size * count bytes. Returning anything other than that
// count ends the transfer with a write error. Example: with maxBody 1024, a body already at 1000
// bytes and a 100-byte chunk, 1100 > 1024, so it returns 0 and the 100 bytes are not appended.
size_t appendBody(char* data, size_t size, size_t count, void* userData)
{
    auto* sink = static_cast<CurlEasy::BodySink*>(userData);
    const size_t bytes = size * count;
    if (sink->body.size() + static_cast<qsizetype>(bytes) > sink->maxBody)
        return 0; // makes libcurl stop with a write error
    sink->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// libcurl's progress callback; the transfer sizes are ignored. A nonzero return aborts the
// transfer, so the exchange ends at the next progress call after the flag turns true.
int abortCheck(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(userData);
    return flag->load() ? 1 : 0;
}

const char* protocols(PlainHttp plain)
{
    return plain == PlainHttp::Allowed ? "http,https" : "https";
}

QString agent()
{
    return QStringLiteral("vortqlx/") + QStringLiteral(QLX_VERSION);
}

} // namespace

void initCurl()
{
    static std::once_flag once;
    // call_once keeps the global setup to a single run, even when two threads build their first
    // CurlEasy at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlEasy::CurlEasy(const WebSettings& settings, const char* protocols)
{
    initCurl();
    m_curl = curl_easy_init();
    // Throwing here means no CurlEasy ever holds a null handle, so the destructor and every setopt
    // can use m_curl as it is.
    if (!m_curl)
        throw std::runtime_error("libcurl: curl_easy_init failed");
    // The error buffer is a member, so it lives exactly as long as the handle that writes into it.
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, protocols);
    // Redirects are not followed: a 3xx answer comes back as the reply itself, with its own status
    // and body.
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty caFile leaves libcurl's default CA store in place.
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_CAINFO, settings.caFile.toLocal8Bit().constData());
    // Seconds become milliseconds, for example 10 s gives 10000 ms. The long cast happens before
    // the multiplication.
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeoutSec) * 1000L);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSec) * 1000L);
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, agent().toUtf8().constData());
}

CurlEasy::~CurlEasy()
{
    curl_easy_cleanup(m_curl);
}

// This must run before perform, or libcurl's default write function sends the body to stdout. The
// sink is not cleared here, so a second perform on the same handle appends to the body.
void CurlEasy::collectBody(qsizetype maxBody)
{
    m_sink.maxBody = maxBody;
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_sink);
}

void CurlEasy::abortWhen(const std::atomic<bool>* flag)
{
    m_abort = flag;
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, abortCheck);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, m_abort);
    // The callback only runs once NOPROGRESS is turned off. The flag must outlive every perform on
    // this handle.
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
}

bool CurlEasy::perform()
{
    // The buffer is cleared so that error() cannot report text left over from an earlier transfer.
    m_errorBuffer[0] = '\0';
    m_code = curl_easy_perform(m_curl);
    return m_code == CURLE_OK;
}

QString CurlEasy::error() const
{
    if (m_code == CURLE_OK)
        return {};
    const QString detail = QString::fromLocal8Bit(m_errorBuffer).trimmed();
    // libcurl's specific message is preferred; when the buffer stays empty, the generic text for
    // the code is used instead.
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(m_code)) : detail;
}

namespace {

HttpReply exchange(CurlEasy& curl, qsizetype maxBody = CurlEasy::kMaxReplyBody)
{
    curl.collectBody(maxBody);
    HttpReply reply;
    if (!curl.perform()) {
        reply.error = curl.error();
        return reply;
    }
    // The status is read only after a successful transfer, so a failure keeps status 0 and an
    // empty body. A 4xx or 5xx answer still counts as success here.
    curl_easy_getinfo(curl.handle(), CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = curl.body();
    return reply;
}

} // namespace

HttpReply httpPost(const QString& url, const QByteArray& body, const char* contentType, PlainHttp plain)
{
    CurlEasy curl(webSettings(), protocols(plain));
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl.handle(), CURLOPT_URL, address.constData());
    curl_easy_setopt(curl.handle(), CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS. body is the caller's reference and stays alive until
    // exchange returns.
    curl_easy_setopt(curl.handle(), CURLOPT_POSTFIELDS, body.constData());
    // Giving the size explicitly lets a body that contains zero bytes go out whole, instead of
    // stopping at its first NUL.
    curl_easy_setopt(curl.handle(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    const QByteArray typeHeader = QByteArray("Content-Type: ") + contentType;
    curl_slist* headers = curl_slist_append(nullptr, typeHeader.constData());
    // Without this libcurl waits for "100 Continue" before sending a larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl.handle(), CURLOPT_HTTPHEADER, headers);
    HttpReply reply = exchange(curl);
    // The header list is used during perform, so it can only be freed once exchange has returned.
    curl_slist_free_all(headers);
    return reply;
}

HttpReply httpGet(const QString& url, PlainHttp plain)
{
    // Default limits: the settings' own time-outs and a cap of kMaxReplyBody.
    return httpGet(url, plain, HttpLimits{});
}

HttpReply httpGet(const QString& url, PlainHttp plain, const HttpLimits& limits)
{
    WebSettings settings = webSettings();
    // The connect time-out is capped so that it never exceeds the new total. Example: settings of
    // connect 15 and total 60, with a limit of 5, give total 5 and connect min(15, 5) = 5.
    if (limits.timeoutSec > 0) {
        settings.timeoutSec = limits.timeoutSec;
        settings.connectTimeoutSec = qMin(settings.connectTimeoutSec, limits.timeoutSec);
    }
    CurlEasy curl(settings, protocols(plain));
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl.handle(), CURLOPT_URL, address.constData());
    curl_easy_setopt(curl.handle(), CURLOPT_HTTPGET, 1L);
    return exchange(curl, limits.maxBody);
}

QString postWs(const QString& url, const std::string& text)
{
    // The status and error are dropped, so a transport failure reads as an empty text.
    const HttpReply reply = httpPost(url, QByteArray::fromStdString(text), kFormType, PlainHttp::Refused);
    return QString::fromUtf8(reply.body);
}

QString postWs(const QString& url, const nlohmann::ordered_json& body)
{
    return postWs(url, jsonText(body));
}

std::string jsonText(const nlohmann::ordered_json& value, int indent)
{
    // With ensure_ascii false, non-ASCII text stays as UTF-8. The replace handler turns invalid
    // UTF-8 into U+FFFD instead of throwing.
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
