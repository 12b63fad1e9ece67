#pragma once

// Two ways a window reads the station's unit id (12 in the test database):
// a lookup, which swallows errors and answers its default "0", and a unit
// of work in its own bracket, which lets errors through.

#include "core/dm_bracket.h"
#include "core/param_keys.h"
#include "core/u_dm.h"

#include <functional>

struct UnitIdWork {
    const char* name;
    std::function<QString(Tdm&)> work;
};

inline QString lookUpUnitId(Tdm& tdm)
{
    return tdm.veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0"));
}

inline QString readUnitIdInABracket(Tdm& tdm)
{
    DmBracket bracket(tdm);
    tdm.MySQL1.setSql(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE';"));
    tdm.MySQL1.open();
    return tdm.MySQL1.field(0).asString();
}
