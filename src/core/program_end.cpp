#include "core/program_end.h"

ProgramEnd& ProgramEnd::instance()
{
    static ProgramEnd end;
    return end;
}

void ProgramEnd::request(int exitCode)
{
    // The first request decides the code: the program is already on its way out.
    if (!m_requested) {
        m_requested = true;
        m_exitCode = exitCode;
    }
    emit requestedNow(m_exitCode);
}

void ProgramEnd::clear()
{
    m_requested = false;
    m_exitCode = 0;
}
