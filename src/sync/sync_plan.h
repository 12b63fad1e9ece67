#pragma once

#include "sync/sync_run.h"

class Tdm;

// Starts a run: clears the state, reads the station's identity, plans when
// nothing is pending and loads the pending steps into passos_sync. A run
// that resumes an earlier plan also adds upload steps for the days changed
// since (after the pending ones, which still run first), so that a download
// day that keeps failing never holds new local changes back.
void prepara_sync(SyncRun& run, Tdm& dm, SyncHost& host);

// A new plan in SYNC_PATH: the upload days, then the download days the web
// service names. Every statement is committed on its own.
void monta_sync_path(SyncRun& run, Tdm& dm, SyncHost& host);

// The days with finished movements changed and not yet uploaded, oldest first
// (a day found in both movement tables comes twice).
QStringList diasParaEnvio(Tdm& dm);
