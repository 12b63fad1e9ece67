#pragma once

#include "sync/sync_run.h"

class Tdm;

// The counter lines of a run that had steps: one per counter above 0, the
// singular text for 1; each line begins with a carriage return.
QString linhasContadores(const SyncRun& run);

// Ends a run, also a failed one: the summary and closing lines, the log row
// in LOGPROC, and, only after a run without failure, the two watermarks,
// written with the log row in one transaction. The staged download
// watermark is cleared once copied, so that a later clean run that planned
// nothing never copies an old value again. A write that fails (after the
// attempts another station's writes call for) fails the run and never
// escapes; when the watermarks failed, the log row says why.
void finaliza_sync(SyncRun& run, Tdm& dm);
