#pragma once

#include <QObject>

// The request to end the program. Any part of the program may ask (the exit
// of the main window, the version window once the updater has started); the
// main program ends its loop with the code. A request made before the loop
// runs (while the data module or the main window is being made) is kept, so
// that the loop then does not start at all.
class ProgramEnd : public QObject {
    Q_OBJECT

public:
    static ProgramEnd& instance();

    void request(int exitCode);
    bool requested() const { return m_requested; }
    int exitCode() const { return m_exitCode; }
    // Forgets a request (a test that made one, before the next starts).
    void clear();

signals:
    void requestedNow(int exitCode);

private:
    ProgramEnd() = default;

    bool m_requested = false;
    int m_exitCode = 0;
};

inline void requestProgramEnd(int exitCode)
{
    ProgramEnd::instance().request(exitCode);
}
