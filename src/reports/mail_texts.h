#pragma once

#include "reports/smtp_sender.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The texts of the period export's e-mail, kept apart from its windows so a
// test reads them without one.

// The station's e-mail settings ("E-mail" page), as read from PARAMETRO.
struct MailSettings {
    QString host;     // sorSMTPhost
    QString port;     // sorSMTPPort
    QString sender;   // sorREM: also the SMTP user and the reply-to address
    QString password; // sorPASS: handed to the sender only, never shown
    QString senderName; // sorREMShow
    QString to;       // sorTO
    QString cc;       // sorCC, optional
    QString subject;  // sorSUBJ
    QString body;     // sorBODY
};

// Empty when the e-mail may go; otherwise the catalogue's error text. A missing
// connection wins over missing settings.
QString mailSettingsError(const MailSettings& settings, bool online);

// "dd/mm/yyyy a dd/mm/yyyy", or the day alone when both are the same.
QString periodText(const QDate& first, const QDate& last);

// Every "{PERIODO}" replaced by the period text.
QString withPeriod(QString text, const QString& period);

// The question of the confirmation box "ENVIAR EMAIL".
QString sendConfirmationText(const QStringList& ticked, const QString& cc);

// What the progress window shows for a stage of the sender.
QString stageText(SmtpStage stage);
