#pragma once

#include "sync/sync_run.h"

class Tdm;

struct SyncResult {
    bool ok = true;
    bool atualizarVersao = false;
    bool emAndamento = false; // another run was under way: this one did nothing
};

// One synchronisation run: preparation (plan or resume), the pending steps
// (uploads first), each marked done as soon as it succeeded, a fresh plan and
// its steps when the resumed steps held no download, and the finish. The run
// stops at a step boundary when the host asks it to. A run asked for while
// one is under way (a second F5 while the window processes events between
// two steps) does nothing.
SyncResult runSynchronisation(Tdm& dm, SyncHost& host);

// The state of the latest run (its log stays until the next run starts).
const SyncRun& ultimaSincronizacao();

// Whether a run is under way.
bool sincronizacaoEmAndamento();
