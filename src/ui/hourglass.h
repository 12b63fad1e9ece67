#pragma once

#include <functional>

class QString;

// The hourglass pointer for the length of a scope: work that takes time
// shows it, and leaving the scope restores the pointer also when an
// exception passes through.
class HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

};

// The default pointer for the length of a scope, over whatever hourglasses
// the callers set (a question asked in the middle of long work must not show
// the hourglass over it); leaving the scope sets them again.
class HourglassPause {
public:
    HourglassPause();
    ~HourglassPause();
    HourglassPause(const HourglassPause&) = delete;
    HourglassPause& operator=(const HourglassPause&) = delete;

private:
    int m_paused;
};

// Back to the default pointer, whatever was set before (the main window's
// message line does this when it hides itself); returns how many pointers
// were set.
int restoreDefaultCursor();

// Runs a handler of a window: an exception it raises does not cross the event
// loop but shows in the error box with its message, as an uncaught error of
// an event handler would.
void runGuarded(const std::function<void()>& handler);

// The text of the exception being handled (inside a catch block); a failure
// about the INI file names the file, section and key it concerns.
QString currentExceptionText();
