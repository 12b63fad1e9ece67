/*
 * Tests that the web settings read from the station's ini file fall back to built-in production
 * values when a key is absent, empty or not a number, and that endpoint addresses are built from
 * the base address.
 */
#include "core/station_ini.h"
#include "support/station_ini_fixture.h"
#include "web/web_settings.h"

#include <gtest/gtest.h>

namespace {

class WebSettingsTest : public StationIniFileTest {
protected:
    // Writes the value under the IniKey's section and key, where the next webSettings call reads
    // it.
    void set(const IniKey& key, const QString& value)
    {
        IniFile(stationIniPath()).writeString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
    }
};

// With nothing in the ini file, addresses, the FTP account and the time-outs take built-in values
// and no CA file is set; the password is checked only for being present.
TEST_F(WebSettingsTest, ProductionValuesByDefault)
{
    const WebSettings s = webSettings();
    EXPECT_EQ(s.urlBase, QStringLiteral("https://ws.vortqlx.com.br/ws/"));
    EXPECT_EQ(s.urlProbe, QStringLiteral("https://www.vortqlx.com.br/"));
    EXPECT_EQ(s.ftpHost, QStringLiteral("ftp.vortqlx.com.br"));
    EXPECT_EQ(s.ftpUser, QStringLiteral("kelt71"));
    EXPECT_FALSE(s.ftpPassword.isEmpty());
    EXPECT_EQ(s.urlCep, QStringLiteral("http://cep.vortqlx.com.br/"));
    EXPECT_TRUE(s.caFile.isEmpty());
    EXPECT_EQ(s.connectTimeoutSec, 15);
    EXPECT_EQ(s.timeoutSec, 60);
    EXPECT_EQ(s.cepTimeoutSec, 8);
}

// An empty FtpUser and a Timeout of "abc" both fall back (to the built-in user and 60 s), while a
// ConnectTimeout of "3" replaces 15; a host with a port is read back whole through conta_ftp.
TEST_F(WebSettingsTest, IniValuesWinAndEmptyOrBadOnesFallBack)
{
    set(WebIniKeys::UrlBase, QStringLiteral("https://127.0.0.1:8443/ws/"));
    set(WebIniKeys::FtpHost, QStringLiteral("127.0.0.1:2121"));
    set(WebIniKeys::FtpUser, QString());
    set(WebIniKeys::Timeout, QStringLiteral("abc"));
    set(WebIniKeys::ConnectTimeout, QStringLiteral("3"));
    const WebSettings s = webSettings();
    EXPECT_EQ(s.urlBase, QStringLiteral("https://127.0.0.1:8443/ws/"));
    EXPECT_EQ(conta_ftp().host, QStringLiteral("127.0.0.1:2121"));
    EXPECT_EQ(s.ftpUser, QStringLiteral("kelt71"));
    EXPECT_EQ(s.timeoutSec, 60);
    EXPECT_EQ(s.connectTimeoutSec, 3);
}

TEST_F(WebSettingsTest, EndpointAddresses)
{
    set(WebIniKeys::UrlBase, QStringLiteral("https://127.0.0.1:8443/ws/"));
    // Most endpoints sit under the base, but two leave its /ws/ segment off and one carries a
    // query, so an address is not always base plus name plus ".php".
    const struct {
        const char* endpoint;
        const char* url;
    } cases[] = {
        {WsEndpoint::cadParam, "https://127.0.0.1:8443/ws/cadParam.php"},
        {WsEndpoint::lstDiasRefreshar2, "https://127.0.0.1:8443/ws/lstDiasRefreshar2.php"},
        {WsEndpoint::getPassUsr, "https://127.0.0.1:8443/ws/getPassUsr.php"},
        {WsEndpoint::infoVersion, "https://127.0.0.1:8443/ws/infoVersion.php"},
        {WsEndpoint::sendMailRedPassFromDesk, "https://127.0.0.1:8443/sendMailRedPassFromDesk.php"},
        {WsEndpoint::vhistory, "https://127.0.0.1:8443/vhistory.php?md=4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wsUrl(c.endpoint), QString::fromUtf8(c.url)) << c.endpoint;
    // url_base_ws returns the base with its final slash, so a name can be appended directly.
    EXPECT_EQ(url_base_ws() + QStringLiteral("buscaClassCarga.php"),
              QStringLiteral("https://127.0.0.1:8443/ws/buscaClassCarga.php"));
}

} // namespace
