#pragma once

#include "reports/mail_texts.h"

#include <QString>
#include <QStringList>

class Tdm;

// The period export's message and account, from the station's e-mail
// settings.

// The nine keys of the "E-mail" page of the settings, read in one bracket;
// a missing row reads as empty.
MailSettings loadMailSettings(Tdm& dm);

// Where and as whom it is sent: "sorREM" is also the SMTP user. The
// certificate authorities are the web conventions' own (empty: the system's).
SmtpAccount periodMailAccount(const MailSettings& settings, const QString& caFile);

// The message to the ticked addresses, in their order: subject and body with
// the period text, the body wrapped in <html>, a copy to "sorCC" when it is
// not blank, reply-to the sender, the attachments in the order given.
MailMessage periodMailMessage(const MailSettings& settings, const QStringList& to, const QString& period,
                              const QStringList& attachments);
