#include "web/u_ftp.h"

#include "web/web_transport.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

// A name from the web service names one file in the unit's folder: nothing
// that could climb out of it or break the FTP command it goes into.
void checkName(const QString& name)
{
    const bool bad = name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')
        || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (bad)
        throw FtpError(QStringLiteral("Nome de arquivo inválido: \"%1\"").arg(name));
}

// "%2F" makes the folder absolute: libcurl then sends "CWD /00012" in one step.
QByteArray fileUrl(const ContaFtp& conta, int idUnidade, const QString& remoteName)
{
    checkName(remoteName);
    const QByteArray name = QUrl::toPercentEncoding(remoteName);
    return "ftp://" + conta.host.toUtf8() + "/%2F" + unitFtpFolder(idUnidade).mid(1).toUtf8() + "/" + name;
}

void setAccount(CurlEasy& curl, const ContaFtp& conta, const QByteArray& url)
{
    curl_easy_setopt(curl.handle(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.handle(), CURLOPT_USERNAME, conta.user.toUtf8().constData());
    curl_easy_setopt(curl.handle(), CURLOPT_PASSWORD, conta.password.toUtf8().constData());
    curl_easy_setopt(curl.handle(), CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl.handle(), CURLOPT_TRANSFERTEXT, 0L);
    // A transfer that stalls for half a minute has failed.
    curl_easy_setopt(curl.handle(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.handle(), CURLOPT_LOW_SPEED_TIME, 30L);
}

[[noreturn]] void fail(const CurlEasy& curl)
{
    if (curl.code() == CURLE_LOGIN_DENIED)
        throw FtpError(QString::fromUtf8(kFtpLoginRefused));
    throw FtpError(QStringLiteral("Erro FTP: %1").arg(curl.error()));
}

size_t readFile(char* buffer, size_t size, size_t count, void* userData)
{
    auto* file = static_cast<QIODevice*>(userData);
    const qint64 read = file->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

size_t writeFile(char* data, size_t size, size_t count, void* userData)
{
    auto* file = static_cast<QIODevice*>(userData);
    const qint64 bytes = static_cast<qint64>(size * count);
    return file->write(data, bytes) == bytes ? size * count : 0;
}

void upload(const ContaFtp& conta, const QByteArray& url, QIODevice& source)
{
    CurlEasy curl(webSettings(), "ftp");
    setAccount(curl, conta, url);
    curl_easy_setopt(curl.handle(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.handle(), CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(curl.handle(), CURLOPT_READDATA, &source);
    curl_easy_setopt(curl.handle(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
    if (!curl.perform())
        fail(curl);
}

} // namespace

QString unitFtpFolder(int idUnidade)
{
    return u'/' + QStringLiteral("%1").arg(idUnidade, 5, 10, QLatin1Char('0'));
}

void ftpUpload(const ContaFtp& conta, int idUnidade, const QString& localFile, const QString& remoteName)
{
    const QByteArray url = fileUrl(conta, idUnidade, remoteName);
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("Não foi possível abrir \"%1\"").arg(localFile));
    upload(conta, url, file);
}

void ftpUploadBytes(const ContaFtp& conta, int idUnidade, const QByteArray& content, const QString& remoteName)
{
    const QByteArray url = fileUrl(conta, idUnidade, remoteName);
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    upload(conta, url, buffer);
}

void ftpDownload(const ContaFtp& conta, int idUnidade, const QString& remoteName, const QString& localFile)
{
    const QByteArray url = fileUrl(conta, idUnidade, remoteName);
    // The transfer goes into a temporary file beside the target, which takes
    // the target's place only once the whole file has arrived: a transfer
    // cut short leaves the previous good copy as it was.
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        throw FtpError(QStringLiteral("Não foi possível gravar \"%1\"").arg(localFile));
    CurlEasy curl(webSettings(), "ftp");
    setAccount(curl, conta, url);
    curl_easy_setopt(curl.handle(), CURLOPT_WRITEFUNCTION, writeFile);
    curl_easy_setopt(curl.handle(), CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    if (!curl.perform()) {
        file.cancelWriting();
        fail(curl);
    }
    if (!file.commit())
        throw FtpError(QStringLiteral("Não foi possível gravar \"%1\"").arg(localFile));
}
