/*
 * Builds a multipart MIME message as raw bytes with CRLF line ends. buildMime first runs
 * mailHeaderFault and throws its text. It then writes the headers, an HTML part in base64 and one
 * base64 part per attachment file. The helpers quote or encode names, subjects and file names, so
 * non-ASCII text reaches the headers as UTF-8 encoded words or RFC 2231 parameters.
 */
#include "reports/mail_message.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <stdexcept>

namespace {

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

bool isPlainAscii(const QString& text)
{
    // Control characters and anything past '~' count as not plain, so tabs and accented letters
    // both get encoded.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Encoded words are at most 75 characters; split on whole UTF-8 characters.
QByteArray encodedWords(const QString& text)
{
    QByteArray out;
    QString chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (QChar c : text) {
        // 45 UTF-8 bytes give 60 base64 characters; with the 12 of the "=?UTF-8?B?" and "?="
        // wrapper that is 72, within 75. The test adds a character whole, so none is split.
        if ((chunk + c).toUtf8().size() > 45)
            flush();
        chunk += c;
    }
    flush();
    return out;
}

QByteArray mailbox(const MailAddress& who)
{
    const QByteArray address = "<" + who.address.trimmed().toUtf8() + ">";
    if (who.name.trimmed().isEmpty())
        return address;
    const QString name = who.name.trimmed();
    if (isPlainAscii(name)) {
        QString quoted = name;
        // Backslashes are doubled first, so the backslashes added before quotes are not doubled
        // again.
        quoted.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
        return "\"" + quoted.toUtf8() + "\" " + address;
    }
    return encodedWords(name) + " " + address;
}

QByteArray addressList(const QList<QString>& addresses)
{
    QByteArray out;
    for (const QString& a : addresses) {
        if (!out.isEmpty())
            out += ",\r\n ";
        out += "<" + a.trimmed().toUtf8() + ">";
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// The file name parameter, RFC 2231 style when it is not plain ASCII.
QByteArray fileNameParameter(const char* parameter, const QString& fileName)
{
    // A double quote also forces the extended form; for example "relatório.pdf" becomes
    // filename*=UTF-8''relat%C3%B3rio.pdf.
    if (isPlainAscii(fileName) && !fileName.contains(QLatin1Char('"')))
        return QByteArray(parameter) + "=\"" + fileName.toUtf8() + "\"";
    return QByteArray(parameter) + "*=UTF-8''" + fileName.toUtf8().toPercentEncoding();
}

} // namespace

QString mailHeaderFault(const MailMessage& message)
{
    QList<QString> fields{message.from.address, message.from.name, message.replyTo.address,
                          message.replyTo.name, message.subject};
    fields += message.to;
    fields += message.cc;
    // A CR or LF would let text start a new header line, so it is refused in every name, address
    // and subject.
    for (const QString& f : fields)
        if (hasLineBreak(f))
            return QStringLiteral("QUEBRA DE LINHA EM ENDEREÇO, NOME OU ASSUNTO DO EMAIL");
    // Only the sender, To and Cc addresses are checked here because each is wrapped in angle
    // brackets as given; Reply-To falls back to From when its address is empty.
    for (const QString& a : QList<QString>{message.from.address} + message.to + message.cc)
        if (a.trimmed().isEmpty() || a.contains(QLatin1Char('<')) || a.contains(QLatin1Char('>')))
            return QStringLiteral("ENDEREÇO DE EMAIL INVÁLIDO");
    if (message.to.isEmpty())
        return QStringLiteral("NENHUM DESTINATÁRIO");
    return {};
}

QByteArray encodedWord(const QString& text)
{
    if (isPlainAscii(text))
        return text.toUtf8();
    return encodedWords(text);
}

QByteArray buildMime(const MailMessage& message, const QDateTime& date, const QByteArray& boundary)
{
    const QString fault = mailHeaderFault(message);
    if (!fault.isEmpty())
        throw std::runtime_error(fault.toStdString());

    QByteArray out;
    // Written in UTC, so the zone is always "+0000" and no locale name leaks in.
    out += "Date: " + QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
           + " +0000\r\n";
    out += "From: " + mailbox(message.from) + "\r\n";
    out += "Reply-To: " + mailbox(message.replyTo.address.isEmpty() ? message.from : message.replyTo) + "\r\n";
    out += "To: " + addressList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        out += "Cc: " + addressList(message.cc) + "\r\n";
    out += "Subject: " + encodedWord(message.subject) + "\r\n";
    if (message.readingConfirmation)
        out += "Disposition-Notification-To: " + mailbox(message.from) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The boundary is used as given, so it must not occur inside any part.
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(message.htmlBody.toUtf8());

    for (const QString& path : message.attachments) {
        QFile file(path);
        // An unreadable attachment throws after the headers are built, so no partial message is
        // returned.
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read attachment " + path.toStdString());
        const QString fileName = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; " + fileNameParameter("name", fileName) + "\r\n";
        out += "Content-Disposition: attachment; " + fileNameParameter("filename", fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(file.readAll());
    }
    out += "--" + boundary + "--\r\n";
    return out;
}
