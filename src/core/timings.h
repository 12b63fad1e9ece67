#pragma once

// Every length of time the program waits on the clock: the windows' timers,
// the pauses it makes on purpose and the deadlines of the peers it waits
// for. The defaults are the program's own; it never changes them. They live
// in one place so that the test suites can shorten them all at once
// (useShortTimings) and wait on the event instead of the clock.
struct Timings {
    int messageLineMs = 4000;      // a message line hides itself (or shows the standing notice again)
    int longMessageLineMs = 10000; // the product picker's line after a long explanation
    int passwordMessageMs = 6000;  // the settings window's line after a password change
    int probeWaitMs = 1800;        // web_online waits this long for the reachability probe
    int probeIdleMs = 800;         // the probe timer's interval before the data module is created
    int scaleReadMs = 2000;        // a weight reading's deadline
    int scaleConnectMs = 2000;     // a scale over TCP: connecting
    int mailSendAfterMs = 2000;    // the mail window starts sending after it opens
    int mailCloseAfterSentMs = 1000;
    int mailCloseAfterErrorMs = 2000;
    int startRefreshMs = 400;      // main window: the synchronisation at start
    int startFocusMs = 600;        // main window: focus after a screen change
    int statusResetMs = 1500;      // main window: panel 4 back to its default text
    int fullResyncPauseMs = 400;   // main window: before a full resynchronisation runs
    int movementRefreshMs = 1200;  // movement window: Timer2 and Timer3
    int cityLookupMs = 600;        // client editor: the city lookup after typing
    int settingsClosePauseMs = 200; // settings window: under the hourglass before it closes
    int syncStepPauseMs = 100;     // synchronisation: after each step
    int updaterPauseMs = 500;      // version window: before the updater starts
    int fileCreatedPauseMs = 200;  // report window: after a file is written
};

// The timings in force: the defaults unless a test shortened them.
const Timings& timings();

// The test suites' timings: every wait short, the order of the timers kept
// (a reading's deadline still longer than a scale needs to answer on the
// loopback, the probe still long enough for a check on the loopback).
void useShortTimings();

// A test's own timings, in force until it puts the ones before back.
void useTimings(const Timings& t);
