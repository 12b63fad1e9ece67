/*
 * Builds WebSettings from the station's INI file, falling back to each key's default when the
 * value is missing or blank. url_base_ws, siteUrl, conta_ftp and wsUrl all call webSettings, so
 * each reads the file anew.
 */
#include "web/web_settings.h"

#include "core/station_ini.h"

#include <QUrl>

namespace {

// A value of only whitespace trims to empty and so also gets the default.
QString readOrDefault(const IniFile& ini, const IniKey& key)
{
    const QString def = QString::fromUtf8(key.defaultValue);
    const QString value = ini.readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), def).trimmed();
    return value.isEmpty() ? def : value;
}

// Text that is no number, zero or negative falls back to the default: "abc" or "0" for Timeout
// gives 60.
int secondsOrDefault(const IniFile& ini, const IniKey& key)
{
    bool ok = false;
    const int value = readOrDefault(ini, key).toInt(&ok);
    return ok && value > 0 ? value : QString::fromUtf8(key.defaultValue).toInt();
}

} // namespace

WebSettings webSettings()
{
    const IniFile ini(stationIniPath());
    WebSettings s;
    s.urlBase = readOrDefault(ini, WebIniKeys::UrlBase);
    s.urlProbe = readOrDefault(ini, WebIniKeys::UrlProbe);
    s.ftpHost = readOrDefault(ini, WebIniKeys::FtpHost);
    s.ftpUser = readOrDefault(ini, WebIniKeys::FtpUser);
    s.ftpPassword = readOrDefault(ini, WebIniKeys::FtpPassword);
    s.urlCep = readOrDefault(ini, WebIniKeys::UrlCep);
    s.caFile = readOrDefault(ini, WebIniKeys::CaFile);
    s.connectTimeoutSec = secondsOrDefault(ini, WebIniKeys::ConnectTimeout);
    s.timeoutSec = secondsOrDefault(ini, WebIniKeys::Timeout);
    s.cepTimeoutSec = secondsOrDefault(ini, WebIniKeys::CepTimeout);
    return s;
}

QString url_base_ws()
{
    return webSettings().urlBase;
}

QString siteUrl(const QString& pathAndQuery)
{
    const QUrl base(url_base_ws());
    const QString root = base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                             .toString(QUrl::FullyEncoded);
    return root + pathAndQuery;
}

ContaFtp conta_ftp()
{
    const WebSettings s = webSettings();
    return {s.ftpHost, s.ftpUser, s.ftpPassword};
}

// "/ws/infoVersion.php" goes to the host's root; "cadParam.php" is appended to the base as it
// stands.
QString wsUrl(const char* endpoint)
{
    const QString name = QString::fromUtf8(endpoint);
    return name.startsWith(u'/') ? siteUrl(name) : url_base_ws() + name;
}
