#pragma once

#include "web/web_settings.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Transfers with the maker's file server: plain FTP, passive mode, image
// type (TYPE I), in the unit's folder "/" + the unit id in five digits. The
// account's user name and password go to the server only in its login,
// never into an address or an error text.

class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The error of a refused login.
inline constexpr char kFtpLoginRefused[] = "Dados de login inválidos. Contate o administrador do sistema";

// "/00012" for unit 12.
QString unitFtpFolder(int idUnidade);

// Stores the local file in the unit's folder under remoteName, replacing a
// file of that name. Raises FtpError.
void ftpUpload(const ContaFtp& conta, int idUnidade, const QString& localFile, const QString& remoteName);

// The same with the file's content already in memory.
void ftpUploadBytes(const ContaFtp& conta, int idUnidade, const QByteArray& content, const QString& remoteName);

// Retrieves remoteName from the unit's folder into the local file, replacing
// it only when the whole file arrived. On failure the local file is as it
// was (absent, or the previous copy) and no partial file is left beside it.
// Raises FtpError.
void ftpDownload(const ContaFtp& conta, int idUnidade, const QString& remoteName, const QString& localFile);
