/*
 * Lists the 50 highest-id LOGPROC runs, newest first, for the log viewer, reading them through the
 * shared query dm.MySQL1 while a DmBracket on dm lives.
 */
#include "sync/update_log.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"

QList<dadosLog> le_logs(Tdm& dm)
{
    QList<dadosLog> logs;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("SELECT FIRST 50 SKIP 0 LP.ID_LOGPROC, LP.DT_LOGPROC, LP.DS_LOGPROC          FROM LOGPROC "
                            "LP ORDER BY 1 DESC;"));
    q.open();
    for (; !q.eof(); q.next()) {
        dadosLog log;
        log.id = static_cast<int>(q.field(0).asInteger());
        log.legenda = q.field(1).asDateTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm"));
        log.texto = q.field(2).asString();
        logs.append(log);
    }
    // Commits the query's transaction only after every row has been read.
    q.transaction().commit();
    return logs;
}
