#pragma once

// How long a test waits at most for an event it expects (a file a started
// process writes, a window that comes up, a check that answers): far beyond
// what the event takes even on a machine busy with other work, so that only
// a failure waits the whole of it.

#include "core/timings.h"

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <initializer_list>

inline constexpr int kEventCapMs = 60000;
inline constexpr std::chrono::milliseconds kEventCap{kEventCapMs};

// Waits, without handling events, until done() holds or the cap has passed;
// returns done().
template <typename Done>
bool waitUntil(Done done)
{
    const QDeadlineTimer cap(kEventCapMs);
    while (!done() && !cap.hasExpired())
        QThread::msleep(20);
    return done();
}

// For the length of a test, the program's timers that the test fires itself
// (after checking they were started) wait the cap: with the suites' short
// waits a busy machine could let them fire on their own first.
class TimersFiredByTheTest {
public:
    explicit TimersFiredByTheTest(std::initializer_list<int Timings::*> waits)
        : m_before(timings())
    {
        Timings t = m_before;
        for (int Timings::*wait : waits)
            t.*wait = kEventCapMs;
        useTimings(t);
    }
    ~TimersFiredByTheTest() { useTimings(m_before); }
    TimersFiredByTheTest(const TimersFiredByTheTest&) = delete;
    TimersFiredByTheTest& operator=(const TimersFiredByTheTest&) = delete;

private:
    Timings m_before;
};
