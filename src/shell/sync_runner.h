#pragma once

#include <functional>

class TfMMenu;

// One synchronisation run (the engine behind the F5 handler). Without an
// engine a run has nothing to do and succeeds.
struct SyncOutcome {
    bool ok = true;               // the run ended without failure
    bool atualizarVersao = false; // the user chose to update when the planning reported an outdated version
};
using SyncRunner = std::function<SyncOutcome(TfMMenu& owner)>;

void setSyncRunner(SyncRunner runner);
bool syncRunnerSet();
SyncOutcome runSync(TfMMenu& owner);
