#pragma once

#include "sync/day_rows.h"

// The movement merge of the day download. Movements are known across the
// unit's databases by their database of origin and their key there; a local
// movement whose changes wait for upload (OP_CHANGED_L 1) always wins.

struct GemeoLocal {
    qint64 idLocal = 0; // ID_MOVTOCAR_L, 0 when there is no twin
    int opChanged = 0;
};

GemeoLocal procuraGemeo(DayRows& rows, qint64 idUnidadeDatabase, qint64 idMovtocarLpk);

// Inserts the movement of the row; its new local key.
qint64 insereMovimento(DayRows& rows, const nlohmann::ordered_json& linha);

// Updates the local twin from the row, unless it waits for upload (it may
// have become so since the lookup) or was changed later than the row's
// DT_UPDATE: false then, and nothing changed.
bool atualizaMovimento(DayRows& rows, qint64 idLocal, const nlohmann::ordered_json& linha);

// The whole merge of one movement row: false when it was skipped for a
// waiting or newer local twin (nothing stored, not counted).
bool mesclaMovimento(DayRows& rows, const TipoDado& tipo, const nlohmann::ordered_json& linha);
