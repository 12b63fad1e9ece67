/*
 * Reads the station's e-mail settings from PARAMETRO in one query and turns them into the SMTP
 * account and the message of the period export. kKeys and member() list the same nine fields in
 * the same order, so index i of one names the field at index i of the other.
 */
#include "reports/period_mail.h"

#include "core/dm_bracket.h"
#include "core/param_keys.h"
#include "core/u_dm.h"

#include <array>

namespace {

// In the order of MailSettings' members.
constexpr std::array<const char*, 9> kKeys{
    ParamKey::sorSMTPhost, ParamKey::sorSMTPPort, ParamKey::sorREM, ParamKey::sorPASS, ParamKey::sorREMShow,
    ParamKey::sorTO,       ParamKey::sorCC,       ParamKey::sorSUBJ, ParamKey::sorBODY,
};

QString* member(MailSettings& s, std::size_t i)
{
    QString* const members[] = {&s.host, &s.port, &s.sender, &s.password, &s.senderName,
                                &s.to,   &s.cc,   &s.subject, &s.body};
    return members[i];
}

} // namespace

MailSettings loadMailSettings(Tdm& dm)
{
    // Row by row rather than nine wide columns in one: each value may hold
    // 4000 characters, more than one result row takes.
    QStringList params;
    // Placeholders :K0 to :K8, one per key, bound by name below.
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        params.append(QStringLiteral(":K%1").arg(i));
    MailSettings settings;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("SELECT P.ID_PARAMETRO, COALESCE(P.DS_PARAMETRO, '') FROM PARAMETRO P "
                            "WHERE P.ID_PARAMETRO IN (%1);")
                 .arg(params.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        q.paramByName(QStringLiteral("K%1").arg(i)).setText(QString::fromLatin1(kKeys[i]));
    q.open();
    while (!q.eof()) {
        const QString key = q.field(0).asString();
        // A row whose key matches none is skipped; a key without a row leaves its member at the
        // empty default.
        for (std::size_t i = 0; i < kKeys.size(); ++i)
            if (key == QLatin1String(kKeys[i]))
                *member(settings, i) = q.field(1).asString();
        q.next();
    }
    q.close();
    dm.tr1.commit();
    return settings;
}

SmtpAccount periodMailAccount(const MailSettings& settings, const QString& caFile)
{
    SmtpAccount account;
    account.host = settings.host.trimmed();
    // toInt yields 0 for text that is not a whole number, such as '25a'.
    account.port = settings.port.trimmed().toInt();
    account.user = settings.sender.trimmed();
    // Unlike the other fields the password is not trimmed, so surrounding spaces reach the server
    // as typed.
    account.password = settings.password;
    account.caFile = caFile;
    return account;
}

MailMessage periodMailMessage(const MailSettings& settings, const QStringList& to, const QString& period,
                              const QStringList& attachments)
{
    MailMessage message;
    message.from = {settings.sender.trimmed(), settings.senderName.trimmed()};
    message.replyTo = message.from;
    message.to = to;
    // The copy goes as a single entry, the whole trimmed setting.
    if (!settings.cc.trimmed().isEmpty())
        message.cc = {settings.cc.trimmed()};
    message.subject = withPeriod(settings.subject, period);
    message.htmlBody = QStringLiteral("<html>") + withPeriod(settings.body, period) + QStringLiteral("</html>");
    message.attachments = attachments;
    message.readingConfirmation = true;
    return message;
}
