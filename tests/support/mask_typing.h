#pragma once

#include "ui/key_filter.h"

#include <QString>

// Keys typed one after the other through a mask (typeKey): the state the
// operator sees after them.
inline LineEditState typeKeys(const KeyPressFilter& filter, const LineEditState& edit, const QString& keys)
{
    LineEditState state = edit;
    for (const QChar c : keys)
        state = typeKey(filter, state, c);
    return state;
}
