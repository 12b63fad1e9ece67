#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One e-mail as the period export sends it: an HTML body and files attached
// by their file names.
struct MailAddress {
    QString address;
    QString name; // display name; may be empty
};

struct MailMessage {
    MailAddress from;
    MailAddress replyTo;
    QList<QString> to;
    QList<QString> cc;
    QString subject;
    QString htmlBody;
    QList<QString> attachments; // full paths
    bool readingConfirmation = true;
};

// Every address, display name and the subject come from the station's
// settings; a CR or LF in any of them would let a header be injected. Empty
// when the message may be built; otherwise what is wrong.
QString mailHeaderFault(const MailMessage& message);

// A header value as an RFC 2047 encoded word (UTF-8, base64) when it holds
// anything beyond printable ASCII; as it stands otherwise.
QByteArray encodedWord(const QString& text);

// The message in MIME form, CRLF line ends. Throws std::runtime_error when
// an attachment cannot be read or mailHeaderFault finds a fault.
QByteArray buildMime(const MailMessage& message, const QDateTime& date, const QByteArray& boundary);
