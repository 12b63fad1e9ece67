/*
 * Reads and adds rows of EMAIL_DEST, each call inside its own connection bracket: the list on
 * MySQL1 and the insert on MySQL2, each committed on its own transaction.
 */
#include "reports/email_dest.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/win1252.h"

namespace {

constexpr qsizetype kColunaEmail = 255;

} // namespace

QStringList knownRecipients(Tdm& dm)
{
    QStringList addresses;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("SELECT ED.DS_EMAIL FROM EMAIL_DEST ED ORDER BY 1 ASC;"));
    q.open();
    while (!q.eof()) {
        addresses.append(q.field(0).asString());
        q.next();
    }
    q.close();
    dm.tr1.commit();
    return addresses;
}

bool recipientFitsTheTable(const QString& address)
{
    // Measured after WIN1252 conversion: an address of 255 characters fits, one of 256 does not.
    return fb::toWin1252(address).size() <= kColunaEmail;
}

void rememberRecipient(Tdm& dm, const QString& address)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL2;
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO EMAIL_DEST (DS_EMAIL) VALUES (:NOVOMAIL) MATCHING (DS_EMAIL);"));
    q.paramByName(QStringLiteral("NOVOMAIL")).setText(address);
    q.execSql();
    dm.tr2.commit();
}
