#pragma once

#include "web/web_settings.h"

#include <QByteArray>
#include <QString>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <string>

// Sets libcurl up once per process (also done by every CurlEasy).
void initCurl();

// libcurl set up the way every exchange with the outside peers needs it:
// certificate and host name always verified (against the CA file of the
// settings when one is given), connect and total time-outs, no signals (the
// probe runs on a worker thread), only the protocols asked for, no redirects.
class CurlEasy {
public:
    CurlEasy(const WebSettings& settings, const char* protocols);
    ~CurlEasy();
    CurlEasy(const CurlEasy&) = delete;
    CurlEasy& operator=(const CurlEasy&) = delete;

    CURL* handle() const { return m_curl; }

    // Collects whatever the peer sends into body(); a body that grows past
    // maxBody ends the transfer as a failure.
    void collectBody(qsizetype maxBody = kMaxReplyBody);
    static constexpr qsizetype kMaxReplyBody = 256 * 1024 * 1024;
    const QByteArray& body() const { return m_sink.body; }

    // Where collectBody puts the body, and how large it may grow.
    struct BodySink {
        QByteArray body;
        qsizetype maxBody = kMaxReplyBody;
    };

    // The transfer gives up as soon as *flag becomes true.
    void abortWhen(const std::atomic<bool>* flag);

    // Runs the transfer; false on a transport failure, described by error().
    bool perform();
    CURLcode code() const { return m_code; }
    QString error() const;

private:
    CURL* m_curl = nullptr;
    BodySink m_sink;
    const std::atomic<bool>* m_abort = nullptr;
    CURLcode m_code = CURLE_OK;
    char m_errorBuffer[CURL_ERROR_SIZE] = {};
};

// An HTTP exchange: the status and body of whatever the server answered; a
// transport failure (no connection, TLS refused, time-out) leaves status 0,
// an empty body and the reason in error.
struct HttpReply {
    long status = 0;
    QByteArray body;
    QString error;
};

// Whether an exchange may go out without TLS. Only a peer that speaks no
// TLS at all (the public postal-code service) is asked with Allowed; any
// other "http://" address is refused as a transport failure, before a byte
// leaves the machine.
enum class PlainHttp { Refused, Allowed };

HttpReply httpPost(const QString& url, const QByteArray& body, const char* contentType,
                   PlainHttp plain = PlainHttp::Refused);
HttpReply httpGet(const QString& url, PlainHttp plain = PlainHttp::Refused);

// A GET held tighter than the settings' own limits: at most maxBody bytes
// of reply (more is a transport failure) and timeoutSec for the whole
// exchange, connection included.
struct HttpLimits {
    qsizetype maxBody = CurlEasy::kMaxReplyBody;
    int timeoutSec = 0; // 0: the settings' time-outs
};
HttpReply httpGet(const QString& url, PlainHttp plain, const HttpLimits& limits);

// The web service's exchange: the JSON text is the whole body of a POST, sent
// as "application/x-www-form-urlencoded" although it is neither encoded nor a
// form field, because that is what the service reads. The reply body is
// returned whatever the HTTP status; a transport failure gives an empty text.
// HTTPS only: the body carries the station's keys and, at times, passwords,
// so an "http://" base address gives an empty text and sends nothing.
QString postWs(const QString& url, const std::string& jsonText);
QString postWs(const QString& url, const nlohmann::ordered_json& body);

// JSON text in UTF-8 as the web service takes it: compact by default (indent
// -1), non-ASCII characters as they are, never escaped.
std::string jsonText(const nlohmann::ordered_json& value, int indent = -1);
