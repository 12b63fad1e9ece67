/*
 * Checks that SIGINT and SIGTERM raised in the process reach `TerminationSignals::received` in the
 * order raised, but only after `listen()` is called. Before that, a raised signal produces
 * nothing, even after events are processed. The test keeps termination signals blocked for its
 * whole length and pumps the Qt event loop until each signal arrives, with a cap.
 */
#include "core/termination_mask.h"
#include "shell/termination_signals.h"
#include "support/signal_mask_probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Both signals are read from the descriptor, in order, only once the object
// listens; before that they wait, pending, and nothing handles them.
TEST(TerminationSignals, SignalsWaitUntilListenedForAndArriveOnTheMainLoop)
{
    const TerminationSignalsBlockedHere restoreAfterwards;
    TerminationSignals signalsHere;
    // The check comes after the object is made, so it covers the state the object leaves behind as
    // well as the guard's.
    EXPECT_TRUE(terminationSignalsBlocked());
    QList<int> received;
    QObject::connect(&signalsHere, &TerminationSignals::received, [&](int s) { received.append(s); });

    ASSERT_EQ(::raise(SIGINT), 0);
    // One pass of the event loop gives any early delivery a chance to show up before the emptiness
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty()) << "not listening yet";

    signalsHere.listen();
    QElapsedTimer waited;
    waited.start();
    // Each pass sleeps up to 100 ms waiting for events; the 30000 ms cap turns a lost signal into
    // a failed assertion rather than a hung test.
    while (received.isEmpty() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_EQ(received, QList<int>{SIGINT});

    ASSERT_EQ(::raise(SIGTERM), 0);
    waited.restart();
    // The wait is for a second entry, so a duplicated SIGINT would also end the loop and show up
    // in the comparison that follows.
    while (received.size() < 2 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_EQ(received, (QList<int>{SIGINT, SIGTERM}));
}

} // namespace
