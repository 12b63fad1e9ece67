/*
 * Builds the user-facing texts of the period e-mail: the check that blocks sending, the period
 * label and its substitution into subject and body, the confirmation question, and the progress
 * caption for each sender stage.
 */
#include "reports/mail_texts.h"

QString mailSettingsError(const MailSettings& s, bool online)
{
    if (!online)
        return QStringLiteral("SEM CONEXÃO WEB");
    // The copy address is not in this list, so a blank cc still lets the mail go; a value of
    // spaces only counts as missing.
    for (const QString* required : {&s.host, &s.port, &s.sender, &s.password, &s.senderName, &s.to, &s.subject, &s.body})
        if (required->trimmed().isEmpty())
            return QStringLiteral("DEFINA OS DADOS PARA ENVIO DE EMAIL");
    return {};
}

QString periodText(const QDate& first, const QDate& last)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    if (first == last)
        return first.toString(format);
    return first.toString(format) + QStringLiteral(" a ") + last.toString(format);
}

QString withPeriod(QString text, const QString& period)
{
    return text.replace(QStringLiteral("{PERIODO}"), period);
}

QString sendConfirmationText(const QStringList& ticked, const QString& cc)
{
    // Lines end in a bare CR: each ticked address on its own line, then the trimmed copy address
    // when there is one.
    QString text = QStringLiteral("Confirma o envio do arquivo para o(s) email(s) abaixo?\r\r");
    for (const QString& address : ticked)
        text += address + QLatin1Char('\r');
    if (!cc.trimmed().isEmpty())
        text += cc.trimmed() + QLatin1Char('\r');
    return text;
}

QString stageText(SmtpStage stage)
{
    switch (stage) {
    case SmtpStage::Start: return QStringLiteral("INCIANDO O ENVIO ...");
    case SmtpStage::Headers: return QStringLiteral("CONFIGURANDO CABEÇALHO ...");
    case SmtpStage::Login: return QStringLiteral("LOGANDO NO SERVIDOR DE EMAIL ...");
    case SmtpStage::Sending: return QStringLiteral("INICIANDO O ENVIO ...");
    case SmtpStage::Recipients: return QStringLiteral("PROCESSANDO LISTA DE DESTINATÁRIOS ...");
    case SmtpStage::Data: return QStringLiteral("ENVIANDO A MENSAGEM ...");
    case SmtpStage::Logout: return QStringLiteral("FAZENDO LOGOUT NO SERVIDOR ...");
    }
    // Reached only for a value outside the listed stages; the caption is then empty.
    return {};
}
