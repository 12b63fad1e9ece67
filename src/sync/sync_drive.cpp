#include "sync/sync_drive.h"

#include "core/dm_bracket.h"
#include "sync/day_download.h"
#include "sync/day_upload.h"
#include "sync/sync_finish.h"
#include "sync/sync_plan.h"

namespace {

SyncRun& estado()
{
    static SyncRun run;
    return run;
}

bool& emAndamento()
{
    static bool running = false;
    return running;
}

struct MarcaAndamento {
    MarcaAndamento() { emAndamento() = true; }
    ~MarcaAndamento() { emAndamento() = false; }
    MarcaAndamento(const MarcaAndamento&) = delete;
    MarcaAndamento& operator=(const MarcaAndamento&) = delete;
};

void marcaEfetivado(Tdm& dm, int idSyncPath)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("UPDATE SYNC_PATH SET OP_EFETIVADO = 1 WHERE ID_SYNC_PATH = :IDSP;"));
    q.paramByName(QStringLiteral("IDSP")).setInteger(idSyncPath);
    q.execSql();
    q.transaction().commit();
}

} // namespace

const SyncRun& ultimaSincronizacao()
{
    return estado();
}

bool sincronizacaoEmAndamento()
{
    return emAndamento();
}

SyncResult runSynchronisation(Tdm& dm, SyncHost& host)
{
    if (emAndamento())
        return SyncResult{true, false, true};
    MarcaAndamento marca;
    SyncRun& run = estado();

    host.runStarting();
    prepara_sync(run, dm, host);
    if (!run.falhou_sync && !run.passos_sync.isEmpty()) {
        host.stepsStarting(static_cast<int>(run.passos_sync.size()));
        int passo = 0;
        for (const dados_dayarrd& p : run.passos_sync) {
            if (run.falhou_sync)
                break;
            host.stepStarting(++passo);
            const bool ok = p.OP_SENTIDO == 1
                                ? refresha_dia_W2L(run, dm, run.info.idUnidade, run.info.cdKeyUnidade, p.DT_MOVIMENTO,
                                                   p.HR_FROM, p.HR_TO, p.NR_PASSADA)
                                : refresha_dia_L2W(run, dm, run.info.idUnidade, run.info.cdKeyUnidade, p.DT_MOVIMENTO,
                                                   p.HR_FROM, p.HR_TO, p.NR_PASSADA);
            if (ok)
                marcaEfetivado(dm, p.ID_SYNC_PATH);
            host.pauseAfterStep();
        }
    }
    finaliza_sync(run, dm);
    host.runFinished(!run.falhou_sync, run.dt_inicio_sync);
    return SyncResult{!run.falhou_sync, run.atualizar_versao, false};
}
