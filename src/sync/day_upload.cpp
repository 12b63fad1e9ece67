#include "sync/day_upload.h"

#include "core/dm_bracket.h"
#include "sync/sync_values.h"

namespace {

// Finished movements (and the rows of MOVTO the planning also reads) changed
// on the day and still waiting for upload.
qint64 aEnviar(Tdm& dm, const QString& dia)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM MOVTOCAR MC WHERE (MC.OP_STATUSMOV = 1) AND (MC.OP_CHANGED_L = 1) AND "
        "(CAST(MC.DT_UPDATE AS DATE) = :DIA)) + (SELECT COUNT(*) FROM MOVTO PV WHERE (PV.OP_STATUS_ATEND > 1) AND "
        "(PV.OP_CHANGED_L = 1) AND (CAST(PV.DT_UPDATE AS DATE) = :DIA)) FROM RDB$DATABASE;"));
    q.paramByName(QStringLiteral("DIA")).setDate(syncDate(dia));
    q.open();
    const qint64 n = q.field(0).asInteger();
    q.transaction().commit();
    return n;
}

} // namespace

bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada)
{
    (void)idUnidade;
    (void)cdKeyUnidade;
    (void)hrFrom;
    (void)hrTo;
    (void)nrPassada;
    if (run.falhou_sync)
        return false;
    try {
        if (aEnviar(dm, dia) == 0)
            return true;
    } catch (const std::exception& e) {
        run.fail(QStringLiteral("ERRO [") + dia + QStringLiteral("]: ") + QString::fromUtf8(e.what()));
        return false;
    }
    run.fail(QStringLiteral("ERRO [") + dia + QStringLiteral("]: envio de dados ainda não disponível"));
    return false;
}
