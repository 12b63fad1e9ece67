#pragma once

#include "sync/sync_run.h"

class Tdm;

// Starts a run: clears the state, reads the station's identity, plans when
// nothing is pending and loads the pending steps into passos_sync, the
// upload steps before the download steps. A run that resumes an earlier plan
// (retomada) also adds upload steps for the days changed since, so that a
// download day that keeps failing never holds new local changes back.
void prepara_sync(SyncRun& run, Tdm& dm, SyncHost& host);

// True when the run resumed an earlier plan whose steps held no download
// day, and ran them without failure: the run then plans afresh, so that it
// also brings what the other stations sent meanwhile.
bool retomada_sem_download(const SyncRun& run);

// Plans afresh and appends the new plan's steps to passos_sync; false when
// the planning failed.
bool acrescenta_novo_plano(SyncRun& run, Tdm& dm, SyncHost& host);

// A new plan in SYNC_PATH: the upload days, then the download days the web
// service names. Every statement is committed on its own.
void monta_sync_path(SyncRun& run, Tdm& dm, SyncHost& host);

// The days with finished movements changed and not yet uploaded, oldest first
// (a day found in both movement tables comes twice).
QStringList diasParaEnvio(Tdm& dm);
