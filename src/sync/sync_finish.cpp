#include "sync/sync_finish.h"

#include "core/dm_bracket.h"
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/yard_locale.h"

#include <QLocale>

QString linhasContadores(const SyncRun& run)
{
    QString lines;
    for (int i = 0; i < kSyncCounters; ++i) {
        const int n = run.contadores_sync[static_cast<size_t>(i)];
        if (n <= 0)
            continue;
        const CounterText& text = kCounterTexts[static_cast<size_t>(i)];
        lines += QLatin1Char('\r') + QString::number(n) + QString::fromUtf8(n == 1 ? text.singular : text.plural);
    }
    return lines;
}

namespace {

void gravaParametro(Tdm& dm, const QString& key, const QString& value)
{
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES (:IDPAR, :DSPAR) MATCHING (ID_PARAMETRO);"));
    q.paramByName(QStringLiteral("IDPAR")).setText(key);
    q.paramByName(QStringLiteral("DSPAR")).setText(value);
    q.execSql();
    q.transaction().commit();
}

} // namespace

void finaliza_sync(SyncRun& run, Tdm& dm)
{
    if (!run.passos_sync.isEmpty())
        run.log_sync += linhasContadores(run);
    const QDateTime agora = QDateTime::currentDateTime();
    const double minutos = static_cast<double>(run.dt_inicio_sync.msecsTo(agora)) / 60000.0;
    // Read by people in the update-log viewer: Brazilian whatever the desktop says.
    run.appendLine(QStringLiteral("Finalizado em : ") + brLocale().toString(agora, QLocale::ShortFormat));
    run.appendLine(QStringLiteral("Tempo de execução: ") + brLocale().toString(minutos, 'f', 3) + QStringLiteral(" min."));

    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("INSERT INTO LOGPROC (DT_LOGPROC, ID_UNIDADE_ESTACAO, DS_LOGPROC) VALUES (:DTLOG, :IDUE, :DSLOG);"));
    q.paramByName(QStringLiteral("DTLOG")).setDateTime(run.dt_inicio_sync);
    q.paramByName(QStringLiteral("IDUE")).setInteger(run.info.idUnidadeEstacao);
    q.paramByName(QStringLiteral("DSLOG")).setText(run.log_sync);
    q.execSql();
    q.transaction().commit();

    if (run.falhou_sync)
        return;
    gravaParametro(dm, QStringLiteral("pDT_LAST_UPDT_PROCSE"), run.dt_inicio_sync.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    const QString staged = readStationIni(IniKeys::pDT_LAST_UPDT).trimmed();
    if (!staged.isEmpty()) {
        gravaParametro(dm, QStringLiteral("pDT_LAST_UPDT"), staged);
        writeStationIni(IniKeys::pDT_LAST_UPDT, QString());
    }
}
