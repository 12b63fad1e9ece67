#pragma once

#include "sync/sync_run.h"

class Tdm;

// One upload step. Sending a day is not part of this build yet: the step
// fails with its line, so that an upload day is never marked done unsent and
// stays pending until a build that sends it.
bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada);
