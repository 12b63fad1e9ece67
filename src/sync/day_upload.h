#pragma once

#include "sync/sync_run.h"

class Tdm;

// One upload step. Sending a day is not part of this build yet: a day that
// still has changes to send fails the step with its line, so that it is
// never marked done unsent and stays pending until a build that sends it; a
// day with nothing left to send (its changes were cleared since it was
// planned) is done, as it would be after sending.
bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada);
