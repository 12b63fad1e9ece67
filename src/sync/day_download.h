#pragma once

#include "sync/sync_run.h"

#include <nlohmann/json.hpp>

class Tdm;

// One download step: asks the web service for the rows of one day window
// and stores them kind by kind, the whole day in one transaction. True
// when the step ended without failure; on failure run.falhou_sync is set and
// the log holds the reason.
bool refresha_dia_W2L(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada);

// Stores the first element of an accepted reply (the kinds in catalogue
// order) in one transaction, tried again when another station's writes got
// in its way; raises on the first row that cannot be stored, and then
// nothing of the day is kept.
void gravaRetornoDoDia(SyncRun& run, Tdm& dm, const nlohmann::ordered_json& e, int idUnidade);
