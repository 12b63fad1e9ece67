#include "core/station_ini.h"
#include "support/standin_fixture.h"
#include "web/info_estacao.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <gtest/gtest.h>

using nlohmann::ordered_json;

namespace {

const QString kGetPassUsr = QStringLiteral("/ws/getPassUsr.php");

// Keys with accents and a slash show that text travels as raw UTF-8 with nothing escaped.
datainfo accentedStation()
{
    datainfo info;
    info.idUnidade = 12;
    info.cdKeyUnidade = QStringLiteral("CHAVE-ÚNICA");
    info.idUnidadeEstacao = 3;
    info.cdKeyUnidadeEstacao = QStringLiteral("estação/1");
    info.idDispositivo = QStringLiteral("890.123.678");
    return info;
}

ordered_json loginBody(const QString& email)
{
    // The envelope's five keys come first and DS_EMAIL last, the order the expected request body
    // checks.
    ordered_json body = identidade_ws(accentedStation());
    body["DS_EMAIL"] = email.toStdString();
    return body;
}

// What a caller of the login fallback makes of a reply, step by step.
std::string outcome(const QString& reply)
{
    // An empty reply is reported before the JSON check, which would also fail on it and name it
    // wrongly.
    if (isEmptyReply(reply))
        return "EMPTY";
    if (!isValidJson(reply))
        return "NOT JSON";
    try {
        const ordered_json root = parseReply(reply);
        const ordered_json& r = retorno_ws(root, ReplyAt::First);
        const ErroWs e = erroWs(r);
        if (!e.ok())
            return "ERRO " + std::to_string(e.idErro) + ": " + e.dsErro.toStdString();
        // A missing DS_PASSWORD throws WebReplyError, whose message becomes the outcome.
        return "OK " + jsonString(r, QStringLiteral("DS_PASSWORD")).toStdString();
    } catch (const WebReplyError& e) {
        return e.what();
    }
}

using WebTransport = StandInTest;

TEST_F(WebTransport, RequestBytesKeepKeyOrderUtf8AndContentType)
{
    standin().seed({{"usuarios", {{{"id_usuario_unidade", 7}, {"ds_email", "joão@pátio.com.br"}, {"ds_senha", "s"}}}}});
    postWs(wsUrl(WsEndpoint::getPassUsr), loginBody(QStringLiteral("joão@pátio.com.br")));

    const auto received = standin().requests(kGetPassUsr);
    ASSERT_EQ(received.size(), 1u);
    const auto& r = received[0];
    EXPECT_EQ(r["method"], "POST");
    // Integers go unquoted, the device id stays a string, non-ASCII characters are raw UTF-8, and
    // no spaces separate anything.
    const std::string expected = "{\"ID_UNIDADE\":12,\"CD_KEY_UNIDADE\":\"CHAVE-ÚNICA\",\"ID_UNIDADE_ESTACAO\":3,"
                                 "\"CD_KEY_UNIDADE_ESTACAO\":\"estação/1\",\"ID_ESTACAO\":\"890.123.678\","
                                 "\"DS_EMAIL\":\"joão@pátio.com.br\"}";
    EXPECT_EQ(r["body"], expected);
    std::map<std::string, std::string> headers;
    for (const auto& h : r["headers"])
        headers[h[0].get<std::string>()] = h[1].get<std::string>();
    // JSON goes under the form content type, and Content-Length counts the bytes of the UTF-8
    // body, not its characters.
    EXPECT_EQ(headers["Content-Type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(headers["Content-Length"], std::to_string(expected.size()));
}

TEST_F(WebTransport, ShortEnvelopeHoldsUnitOnly)
{
    // The short envelope keeps only the unit's id and key.
    EXPECT_EQ(jsonText(identidade_unidade(accentedStation())), "{\"ID_UNIDADE\":12,\"CD_KEY_UNIDADE\":\"CHAVE-ÚNICA\"}");
}

TEST_F(WebTransport, StationWithoutIdentitySendsZeroAndEmpty)
{
    // Filled from an ini file with no identity in it, so every number is 0 and every text empty,
    // yet all five keys are still sent.
    datainfo info;
    fillStationFromIni(info);
    EXPECT_EQ(jsonText(identidade_ws(info)),
              "{\"ID_UNIDADE\":0,\"CD_KEY_UNIDADE\":\"\",\"ID_UNIDADE_ESTACAO\":0,\"CD_KEY_UNIDADE_ESTACAO\":\"\","
              "\"ID_ESTACAO\":\"\"}");
}

struct ReplyCase {
    const char* name;
    const char* scripted; // one scripted reply, as JSON
    const char* outcome;
};

class WebReplies : public StandInTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(WebReplies, EachShapeGivesTheCallersResult)
{
    standin().seed({{"usuarios", {{{"id_usuario_unidade", 7}, {"ds_email", "ana@x.com"}, {"ds_senha", "Sénha 1"}}}}});
    // The script is an array of one entry, taken by the next request to this path.
    standin().script(kGetPassUsr, ordered_json::array({ordered_json::parse(GetParam().scripted)}));
    EXPECT_EQ(outcome(postWs(wsUrl(WsEndpoint::getPassUsr), loginBody(QStringLiteral("ana@x.com")))),
              GetParam().outcome);
}

// A closed connection reads as an empty reply; an HTTP 500 still yields the refusal when its body
// is JSON, while a 404 HTML page is NOT JSON; a 400 ms delay stays within the time-out.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebReplies,
    ::testing::Values(
        ReplyCase{"answered", R"({"kind":"normal"})", "OK Sénha 1"},
        ReplyCase{"answered_late", R"({"kind":"normal","delay_ms":400})", "OK Sénha 1"},
        ReplyCase{"empty", R"({"kind":"empty"})", "EMPTY"},
        ReplyCase{"blanks", R"({"kind":"blanks"})", "EMPTY"},
        ReplyCase{"connection_closed", R"({"kind":"close"})", "EMPTY"},
        ReplyCase{"invalid_json", R"({"kind":"invalid"})", "NOT JSON"},
        ReplyCase{"html_page", R"({"kind":"raw","status":404,"text":"<html>não</html>"})", "NOT JSON"},
        ReplyCase{"refused", R"({"kind":"error","id_erro":7,"ds_erro":"Estação não autorizada"})",
                  "ERRO 7: Estação não autorizada"},
        ReplyCase{"http_500_with_json_body",
                  R"({"kind":"status","status":500,"body":[{"ID_ERRO":9,"DS_ERRO":"falha interna"}]})",
                  "ERRO 9: falha interna"},
        ReplyCase{"payload_key_missing", R"({"kind":"error","id_erro":0,"ds_erro":""})",
                  R"(Path "DS_PASSWORD" invalid: element "DS_PASSWORD" not found.)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebTransport, ReplyBeyondTheTimeOutIsEmpty)
{
    // A 1-second time-out against a 3-second delay: postWs returns an empty string rather than the
    // late reply.
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("Timeout"), QStringLiteral("1"));
    standin().script(kGetPassUsr, {{{"kind", "normal"}, {"delay_ms", 3000}}});
    EXPECT_EQ(postWs(wsUrl(WsEndpoint::getPassUsr), loginBody(QStringLiteral("ana@x.com"))), QString());
}

TEST_F(WebTransport, UntrustedCertificateGivesNoExchange)
{
    // Without the stand-in's authority the system's authorities apply, and
    // none of them signed the stand-in's certificate.
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("CaFile"), QString());
    const HttpReply reply = httpPost(wsUrl(WsEndpoint::getPassUsr), "{}", "application/x-www-form-urlencoded");
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.isEmpty());
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_TRUE(standin().requests(kGetPassUsr).empty());
}

TEST_F(WebTransport, PlainHttpBaseAddressSendsNothing)
{
    // The postal-code listener speaks plain HTTP and records whatever reaches
    // it; scripted, it would answer the login fallback with a password.
    const QString plainBase = QStringLiteral("http://127.0.0.1:%1/ws/").arg(standin().cepPort());
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlBase"), plainBase);
    standin().script(kGetPassUsr, {{{"kind", "raw"}, {"text", R"([{"ID_ERRO":0,"DS_ERRO":"","DS_PASSWORD":"s"}])"}}},
                     true);
    ASSERT_TRUE(wsUrl(WsEndpoint::getPassUsr).startsWith(QStringLiteral("http://")));

    EXPECT_EQ(postWs(wsUrl(WsEndpoint::getPassUsr), loginBody(QStringLiteral("ana@x.com"))), QString());
    const HttpReply refused = httpPost(wsUrl(WsEndpoint::getPassUsr), "{}", "application/x-www-form-urlencoded");
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_EQ(httpGet(wsUrl(WsEndpoint::getPassUsr)).status, 0);
    EXPECT_TRUE(standin().requests(kGetPassUsr).empty()) << "keys and passwords went out in clear";

    // Asked for explicitly, as the postal-code lookup will, plain HTTP still goes.
    const HttpReply allowed
        = httpPost(wsUrl(WsEndpoint::getPassUsr), "{}", "application/x-www-form-urlencoded", PlainHttp::Allowed);
    EXPECT_EQ(allowed.status, 200);
    EXPECT_EQ(httpGet(wsUrl(WsEndpoint::getPassUsr), PlainHttp::Allowed).status, 200);
    EXPECT_EQ(standin().requests(kGetPassUsr).size(), 2u);
}

TEST_F(WebTransport, NameOutsideTheCertificateIsRefused)
{
    // The certificate names 127.0.0.1 and localhost; this name reaches the
    // same listener but is not among them.
    const QString url = QStringLiteral("https://ip6-localhost-v4.invalid:%1/ws/getPassUsr.php").arg(standin().wsPort());
    const std::string resolve = "ip6-localhost-v4.invalid:" + std::to_string(standin().wsPort()) + ":127.0.0.1";
    CurlEasy curl(webSettings(), "https");
    curl_slist* pin = curl_slist_append(nullptr, resolve.c_str());
    curl_easy_setopt(curl.handle(), CURLOPT_RESOLVE, pin);
    curl_easy_setopt(curl.handle(), CURLOPT_URL, url.toUtf8().constData());
    curl.collectBody();
    // perform fails with CURLE_PEER_FAILED_VERIFICATION because the name is not one the
    // certificate lists.
    EXPECT_FALSE(curl.perform());
    EXPECT_EQ(curl.code(), CURLE_PEER_FAILED_VERIFICATION);
    // Freed only after perform, since libcurl uses the list during the transfer.
    curl_slist_free_all(pin);
}

} // namespace
