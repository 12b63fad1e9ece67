/*
 * Keeps one function-local static Timings, default-built on first use; timings() hands it out
 * read-only while useShortTimings and useTimings overwrite it in place.
 */
#include "core/timings.h"

namespace {

Timings& current()
{
    static Timings t;
    return t;
}

} // namespace

const Timings& timings()
{
    return current();
}

void useShortTimings()
{
    Timings& t = current();
    t.messageLineMs = 200;
    t.longMessageLineMs = 500;
    t.passwordMessageMs = 300;
    t.probeWaitMs = 600;
    t.probeIdleMs = 300;
    t.scaleReadMs = 600;
    t.scaleConnectMs = 600;
    t.mailSendAfterMs = 100;
    t.mailCloseAfterSentMs = 50;
    t.mailCloseAfterErrorMs = 100;
    t.startRefreshMs = 20;
    t.startFocusMs = 30;
    t.statusResetMs = 75;
    t.fullResyncPauseMs = 20;
    t.movementRefreshMs = 60;
    t.cityLookupMs = 30;
    t.settingsClosePauseMs = 10;
    t.syncStepPauseMs = 5;
    t.updaterPauseMs = 25;
    t.fileCreatedPauseMs = 10;
}

void useTimings(const Timings& t)
{
    // A whole copy is assigned, so references already taken from timings() see the new values at
    // once.
    current() = t;
}
