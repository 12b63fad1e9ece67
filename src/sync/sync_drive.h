#pragma once

#include "sync/sync_run.h"

class Tdm;

struct SyncResult {
    bool ok = true;
    bool atualizarVersao = false;
    bool emAndamento = false; // another run was under way: this one did nothing
};

// One synchronisation run: preparation (plan or resume), the pending steps in
// key order, each marked done as soon as it succeeded, and the finish. A run
// asked for while one is under way (a second F5 while the progress repaint
// processes events) does nothing.
SyncResult runSynchronisation(Tdm& dm, SyncHost& host);

// The state of the latest run (its log stays until the next run starts).
const SyncRun& ultimaSincronizacao();

// Whether a run is under way.
bool sincronizacaoEmAndamento();
