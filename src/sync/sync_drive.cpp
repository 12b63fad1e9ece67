/*
 * Drives one synchronisation run over a SyncRun kept in a function-local static, so
 * ultimaSincronizacao can still show the last run's log after the run ends. runSynchronisation
 * refuses to re-enter while a flag is set, prepares the plan, and runs the steps. It then may
 * append a fresh plan when a resumed run held only uploads, and finishes the run. Each successful
 * step's SYNC_PATH row is marked done in its own committed transaction.
 */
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

// The destructor clears the flag even when a step throws, so an exception never leaves later runs
// refused.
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
    // Committed at once, so a step already done stays done even if a later step fails or the
    // program stops.
    q.transaction().commit();
}

// A step boundary: a program that is ending stops the run here.
bool paraSePedido(SyncRun& run, SyncHost& host)
{
    if (run.falhou_sync || !host.stopRequested())
        return false;
    run.fail(QStringLiteral("Interrompido: o programa foi encerrado."));
    return true;
}

// The steps of passos_sync from primeiro on, in order, each marked done as
// soon as it succeeded; none after a failure.
void executaPassos(SyncRun& run, Tdm& dm, SyncHost& host, qsizetype primeiro)
{
    if (run.falhou_sync || primeiro >= run.passos_sync.size())
        return;
    // The host gets the count of the remaining steps. For example, with primeiro 3 of 5 steps it
    // gets 2, numbered 1 and 2 by passo.
    host.stepsStarting(static_cast<int>(run.passos_sync.size() - primeiro));
    int passo = 0;
    for (qsizetype i = primeiro; i < run.passos_sync.size(); ++i) {
        if (run.falhou_sync || paraSePedido(run, host))
            break;
        const dados_dayarrd p = run.passos_sync[i];
        host.stepStarting(++passo);
        // OP_SENTIDO 1 is a download (web to local); any other value runs as an upload.
        const bool ok = p.OP_SENTIDO == 1 ? refresha_dia_W2L(run, dm, run.info.idUnidade, run.info.cdKeyUnidade,
                                                             p.DT_MOVIMENTO, p.HR_FROM, p.HR_TO, p.NR_PASSADA)
                                          : refresha_dia_L2W(run, dm, run.info.idUnidade, run.info.cdKeyUnidade,
                                                             p.DT_MOVIMENTO, p.HR_FROM, p.HR_TO, p.NR_PASSADA);
        // A step that returned false stays unmarked, so it remains pending for the next run's
        // resume.
        if (ok)
            marcaEfetivado(dm, p.ID_SYNC_PATH);
        host.stepFinished(passo);
        host.pauseAfterStep();
    }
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
    // Returns ok true with emAndamento set, so the caller can tell a refused run from one that
    // ran.
    if (emAndamento())
        return SyncResult{true, false, true};
    MarcaAndamento marca;
    SyncRun& run = estado();

    host.runStarting();
    prepara_sync(run, dm, host);
    executaPassos(run, dm, host, 0);
    if (retomada_sem_download(run) && !paraSePedido(run, host)) {
        // The steps before this index have already run; executaPassos starts after them, on the
        // steps that acrescenta_novo_plano appended.
        const qsizetype retomados = run.passos_sync.size();
        if (acrescenta_novo_plano(run, dm, host))
            executaPassos(run, dm, host, retomados);
    }
    // Called after a failure too, so a failed run still gets its closing text and, when it can be
    // written, its log row.
    finaliza_sync(run, dm);
    host.runFinished(!run.falhou_sync, run.dt_inicio_sync);
    return SyncResult{!run.falhou_sync, run.atualizar_versao, false};
}
