/*
 * Closes a synchronisation run. It builds the counter lines and a closing text, then writes the
 * LOGPROC row and, for a run without failure, the PARAMETRO watermarks. These writes go through
 * gravaEmUmaTransacao with the run's retry count. The closing text is appended to run.log_sync on
 * every way out of finaliza_sync.
 */
#include "sync/sync_finish.h"

#include "core/dm_bracket.h"
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "sync/write_retry.h"
#include "core/yard_locale.h"

#include <QLocale>

QString linhasContadores(const SyncRun& run)
{
    QString lines;
    for (int i = 0; i < kSyncCounters; ++i) {
        // Counters at 0 or below are skipped. For example, counts {0, 1, 3} give two lines, "\r1"
        // plus the singular text and "\r3" plus the plural text, each text taken from
        // kCounterTexts at the same index.
        const int n = run.contadores_sync[static_cast<size_t>(i)];
        if (n <= 0)
            continue;
        const CounterText& text = kCounterTexts[static_cast<size_t>(i)];
        lines += QLatin1Char('\r') + QString::number(n) + QString::fromUtf8(n == 1 ? text.singular : text.plural);
    }
    return lines;
}

namespace {

void gravaParametro(fb::Query& q, const QString& key, const QString& value)
{
    // UPDATE OR INSERT with MATCHING makes this an upsert keyed on ID_PARAMETRO, so a missing
    // parameter row is created.
    q.setSql(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES (:IDPAR, :DSPAR) MATCHING (ID_PARAMETRO);"));
    q.paramByName(QStringLiteral("IDPAR")).setText(key);
    q.paramByName(QStringLiteral("DSPAR")).setText(value);
    q.execSql();
}

void insereLog(fb::Query& q, const SyncRun& run, const QString& texto)
{
    q.setSql(QStringLiteral("INSERT INTO LOGPROC (DT_LOGPROC, ID_UNIDADE_ESTACAO, DS_LOGPROC) VALUES (:DTLOG, :IDUE, :DSLOG);"));
    // The log row is dated by the run's start, not its end.
    q.paramByName(QStringLiteral("DTLOG")).setDateTime(run.dt_inicio_sync);
    q.paramByName(QStringLiteral("IDUE")).setInteger(run.info.idUnidadeEstacao);
    q.paramByName(QStringLiteral("DSLOG")).setText(texto);
    q.execSql();
}

// The watermarks of a run without failure and its log row, in one
// transaction: a run whose watermarks could not be written fails, and its
// log row says why.
void gravaFimSemFalha(SyncRun& run, Tdm& dm, const QString& fechamento)
{
    // This is the download watermark the plan staged in the station file; when it is blank, only
    // the processing watermark is written.
    const QString staged = readStationIni(IniKeys::pDT_LAST_UPDT).trimmed();
    fb::Query& q = dm.MySQL1;
    gravaEmUmaTransacao(
        q.transaction(),
        [&] {
            // Records the run's start as dd/MM/yyyy HH:mm:ss.
            gravaParametro(q, QStringLiteral("pDT_LAST_UPDT_PROCSE"), run.dt_inicio_sync.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
            if (!staged.isEmpty())
                gravaParametro(q, QStringLiteral("pDT_LAST_UPDT"), staged);
            insereLog(q, run, run.log_sync + fechamento);
        },
        novasTentativasDoRun(run));
    // Cleared only after gravaEmUmaTransacao returned; when it throws, the staged value stays for
    // the next run.
    if (!staged.isEmpty())
        writeStationIni(IniKeys::pDT_LAST_UPDT, QString());
}

void gravaFimComFalha(SyncRun& run, Tdm& dm, const QString& fechamento)
{
    fb::Query& q = dm.MySQL1;
    gravaEmUmaTransacao(
        q.transaction(), [&] { insereLog(q, run, run.log_sync + fechamento); }, novasTentativasDoRun(run));
}

} // namespace

void finaliza_sync(SyncRun& run, Tdm& dm)
{
    // A run with no steps gets no counter lines.
    if (!run.passos_sync.isEmpty())
        run.log_sync += linhasContadores(run);
    const QDateTime agora = QDateTime::currentDateTime();
    // Elapsed minutes with three decimals: 90500 ms gives 90500 / 60000 = 1.50833, shown as 1,508
    // in the Brazilian locale.
    const double minutos = static_cast<double>(run.dt_inicio_sync.msecsTo(agora)) / 60000.0;
    // Read by people in the update-log viewer: Brazilian whatever the desktop says.
    const QString fechamento = QLatin1Char('\r') + QStringLiteral("Finalizado em : ") + brLocale().toString(agora, QLocale::ShortFormat) +
                               QLatin1Char('\r') + QStringLiteral("Tempo de execução: ") + brLocale().toString(minutos, 'f', 3) +
                               QStringLiteral(" min.");

    // Nothing of the finish escapes: a write that fails is the run's
    // failure, in its log row when that can still be written.
    try {
        DmBracket bracket(dm);
        if (!run.falhou_sync) {
            try {
                gravaFimSemFalha(run, dm, fechamento);
                // On success the closing text is appended and the function returns before the
                // failure log row below.
                run.log_sync += fechamento;
                return;
            } catch (const std::exception& e) {
                // A failed watermark write becomes the run's failure and falls through to
                // gravaFimComFalha, so the log row carries the error.
                run.fail(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
            }
        }
        gravaFimComFalha(run, dm, fechamento);
    } catch (const std::exception& e) {
        // Catches a failure of the bracket or of the failure log row itself, which the run can
        // then only record in memory.
        run.fail(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
    run.log_sync += fechamento;
}
