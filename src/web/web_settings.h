#pragma once

#include "core/ini_keys.h"

#include <QString>

// Where the outside peers are: section "WebService" of the station's INI
// file. Every value has the production default; the tests and the demo point
// them at the stand-ins. An empty value also means the default.
namespace WebIniKeys {
inline constexpr IniKey UrlBase{"WebService", "UrlBase", "https://ws.vortqlx.com.br/ws/"};
// Root page of the public site: the reachability probe's target.
inline constexpr IniKey UrlProbe{"WebService", "UrlProbe", "https://www.vortqlx.com.br/"};
// "host" or "host:port".
inline constexpr IniKey FtpHost{"WebService", "FtpHost", "ftp.vortqlx.com.br"};
inline constexpr IniKey FtpUser{"WebService", "FtpUser", "kelt71"};
// The file server's password used to be built into the program; it stays the default.
inline constexpr IniKey FtpPassword{"WebService", "FtpPassword", "Wd8q!Lmzhe"};
// Plain HTTP: the public postal-code service is queried without TLS.
inline constexpr IniKey UrlCep{"WebService", "UrlCep", "http://cep.vortqlx.com.br/"};
// Certificate authorities trusted for HTTPS, in PEM; empty means the system's.
inline constexpr IniKey CaFile{"WebService", "CaFile", ""};
// Seconds to establish a connection, and for a whole request.
inline constexpr IniKey ConnectTimeout{"WebService", "ConnectTimeout", "15"};
inline constexpr IniKey Timeout{"WebService", "Timeout", "60"};
// Seconds for a whole postal-code query: the operator waits for it with the
// window blocked, so it gives up long before a web-service request does.
inline constexpr IniKey CepTimeout{"WebService", "CepTimeout", "8"};
} // namespace WebIniKeys

struct WebSettings {
    QString urlBase;
    QString urlProbe;
    QString ftpHost;
    QString ftpUser;
    QString ftpPassword;
    QString urlCep;
    QString caFile;
    int connectTimeoutSec = 0;
    int timeoutSec = 0;
    int cepTimeoutSec = 0;
};

// Read afresh from the station's INI file at every call, like every other
// setting of the station.
WebSettings webSettings();

// The web service's base address; an endpoint name is appended to it as it
// stands ("cadParam.php").
QString url_base_ws();

// An address at the root of the web service's host (scheme, host and port of
// the base address), for the few endpoints that do not live under it.
QString siteUrl(const QString& pathAndQuery);

// The file-server account.
struct ContaFtp {
    QString host;
    QString user;
    QString password;
};
ContaFtp conta_ftp();

// The endpoints. Those with a leading "/" go through siteUrl, the others are
// appended to url_base_ws.
namespace WsEndpoint {
inline constexpr char getPassUsr[] = "/ws/getPassUsr.php";
inline constexpr char sendMailRedPassFromDesk[] = "/sendMailRedPassFromDesk.php";
inline constexpr char infoVersion[] = "/ws/infoVersion.php";
inline constexpr char vhistory[] = "/vhistory.php?md=4";
inline constexpr char lstDiasRefreshar2[] = "lstDiasRefreshar2.php";
inline constexpr char refreshaDia_W2L[] = "refreshaDia_W2L.php";
inline constexpr char refreshaDia_L2W[] = "refreshaDia_L2W.php";
inline constexpr char buscaClassCarga[] = "buscaClassCarga.php";
inline constexpr char cadClassCarga[] = "cadClassCarga.php";
inline constexpr char buscaVeiculoCli[] = "buscaVeiculoCli.php";
inline constexpr char preCadVeiculoCli[] = "preCadVeiculoCli.php";
inline constexpr char cadVeiculoCli[] = "cadVeiculoCli.php";
inline constexpr char buscaServCarga[] = "buscaServCarga.php";
inline constexpr char cadServCarga[] = "cadServCarga.php";
inline constexpr char buscaCliForVei[] = "buscaCliForVei.php";
inline constexpr char cadCliForVei[] = "cadCliForVei.php";
inline constexpr char cadParam[] = "cadParam.php";
} // namespace WsEndpoint

// The full address of an endpoint of WsEndpoint.
QString wsUrl(const char* endpoint);
