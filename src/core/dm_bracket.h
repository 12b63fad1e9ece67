#pragma once

#include "core/u_dm.h"

// The connection bracket around a unit of work: connects when it begins and
// disconnects when the scope ends, also when an exception passes through.
// Like the data module's own bracket it does not count: an inner bracket
// closes the connection of an outer one.
class DmBracket {
public:
    explicit DmBracket(Tdm& dm)
        : m_dm(dm)
    {
        m_dm.conectaire();
    }
    ~DmBracket()
    {
        try {
            m_dm.desconectaire();
        } catch (...) {
        }
    }
    DmBracket(const DmBracket&) = delete;
    DmBracket& operator=(const DmBracket&) = delete;

private:
    Tdm& m_dm;
};
