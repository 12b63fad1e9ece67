/*
 * Runs a write as one transaction and repeats it after a random, growing wait when the engine
 * reports a concurrency conflict. Each failure is rolled back before the choice to retry or
 * rethrow is made. The wait and the retry notice come from NovasTentativas.
 */
#include "sync/write_retry.h"

#include "db/attachment.h"
#include "db/error.h"
#include "sync/sync_run.h"

#include <QRandomGenerator>
#include <QThread>

int esperaAntesDaTentativa(int tentativa)
{
    // bounded(20, 200) yields 20 to 199 ms, multiplied by the attempts already made: before
    // attempt 3 that is 2 × (20..199), so 40 to 398 ms.
    return static_cast<int>(QRandomGenerator::global()->bounded(20, 200)) * (tentativa - 1);
}

namespace {

void desfaz(fb::Transaction& tr)
{
    try {
        tr.rollback();
    } catch (...) {
        // The connection is gone: so is what the attempt wrote.
    }
}

} // namespace

void gravaEmUmaTransacao(fb::Transaction& tr, const std::function<void()>& trabalho, const NovasTentativas& novas)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            trabalho();
            tr.commit();
            return;
        } catch (const fb::Error& e) {
            desfaz(tr);
            // On attempt 5, the last one, even a conflict is rethrown.
            if (!e.isConcurrencyConflict() || tentativa >= kTentativasDeGravacao)
                throw;
        } catch (...) {
            desfaz(tr);
            throw;
        }
        if (novas.aoRepetir)
            novas.aoRepetir(tentativa + 1);
        const int ms = esperaAntesDaTentativa(tentativa + 1);
        if (novas.espera)
            novas.espera(ms);
        else
            QThread::msleep(static_cast<unsigned long>(ms));
    }
}

NovasTentativas novasTentativasDoRun(SyncRun& run)
{
    NovasTentativas novas;
    novas.aoRepetir = [&run](int tentativa) {
        run.appendLine(QStringLiteral("Conflito de gravação com outra estação; tentativa %1").arg(tentativa));
    };
    return novas;
}
