#pragma once

#include <functional>

namespace fb {
class Transaction;
}
struct SyncRun;

// Stations that share one database write the same rows at the same moments
// (two downloads of one day, an upload and a download of one movement, the
// watermarks of two finishes). The engine then refuses the later writer: a
// lock or update conflict, a deadlock, or a unique key the other stored
// first. Made again once the other transaction has ended, the same write
// finds the other's rows and succeeds, so such a failure is only a failure
// when it keeps coming back.

// Attempts in all, the first included.
inline constexpr int kTentativasDeGravacao = 5;

// How long to wait before attempt number tentativa (2 and on), in ms: a
// random time that grows with the attempts, so two stations that met do not
// meet again at once.
int esperaAntesDaTentativa(int tentativa);

struct NovasTentativas {
    // Called before each new attempt, with its number (2 and on).
    std::function<void(int tentativa)> aoRepetir;
    // Waits the given ms; the thread's sleep unless a test puts its own.
    std::function<void(int ms)> espera;
};

// Runs trabalho as one transaction on tr: commits it when trabalho returns,
// rolls it back when anything is thrown. A concurrency conflict
// (fb::Error::isConcurrencyConflict) is tried again after a short random
// wait, up to kTentativasDeGravacao attempts; any other failure, and the
// last conflict, reach the caller with nothing of the attempt kept.
void gravaEmUmaTransacao(fb::Transaction& tr, const std::function<void()>& trabalho, const NovasTentativas& novas = {});

// The attempts of a run's write: each new attempt leaves a line in the run's
// log, so that the log viewer tells why a step took longer.
NovasTentativas novasTentativasDoRun(SyncRun& run);
