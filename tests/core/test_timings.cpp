#include "core/timings.h"

#include <gtest/gtest.h>

// The program's own waits, as the windows and routines use them outside the
// test suites (which shorten them all in their main()).
TEST(Timings, ProgramDefaults)
{
    const Timings t;
    EXPECT_EQ(t.messageLineMs, 4000);
    EXPECT_EQ(t.longMessageLineMs, 10000);
    EXPECT_EQ(t.passwordMessageMs, 6000);
    EXPECT_EQ(t.probeWaitMs, 1800);
    EXPECT_EQ(t.probeIdleMs, 800);
    EXPECT_EQ(t.scaleReadMs, 2000);
    EXPECT_EQ(t.scaleConnectMs, 2000);
    EXPECT_EQ(t.mailSendAfterMs, 2000);
    EXPECT_EQ(t.mailCloseAfterSentMs, 1000);
    EXPECT_EQ(t.mailCloseAfterErrorMs, 2000);
    EXPECT_EQ(t.startRefreshMs, 400);
    EXPECT_EQ(t.startFocusMs, 600);
    EXPECT_EQ(t.statusResetMs, 1500);
    EXPECT_EQ(t.fullResyncPauseMs, 400);
    EXPECT_EQ(t.movementRefreshMs, 1200);
    EXPECT_EQ(t.cityLookupMs, 600);
    EXPECT_EQ(t.settingsClosePauseMs, 200);
    EXPECT_EQ(t.syncStepPauseMs, 100);
    EXPECT_EQ(t.updaterPauseMs, 500);
    EXPECT_EQ(t.fileCreatedPauseMs, 200);
}

TEST(Timings, TheSuitesRunShortened)
{
    const Timings defaults;
    EXPECT_LT(timings().messageLineMs, defaults.messageLineMs);
    EXPECT_LT(timings().probeWaitMs, defaults.probeWaitMs);
    EXPECT_LT(timings().scaleReadMs, defaults.scaleReadMs);
    EXPECT_LT(timings().mailSendAfterMs, defaults.mailSendAfterMs);
    // A message that runs long still outlasts an ordinary one.
    EXPECT_GT(timings().longMessageLineMs, timings().messageLineMs);
}
