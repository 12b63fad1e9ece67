#include "sync/day_upload.h"

bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada)
{
    (void)dm;
    (void)idUnidade;
    (void)cdKeyUnidade;
    (void)hrFrom;
    (void)hrTo;
    (void)nrPassada;
    if (run.falhou_sync)
        return false;
    run.fail(QStringLiteral("ERRO [") + dia + QStringLiteral("]: envio de dados ainda não disponível"));
    return false;
}
