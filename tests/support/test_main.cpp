// The main() of every test executable: an offscreen Qt application, so
// windows can be created and driven without a display.
#include "core/timings.h"
#include "ui/key_filter_binding.h"
#include "ui/wheel_guard.h"
#include "ui/window_title.h"
#include "core/yard_locale.h"
#include "support/cups_standin.h"
#include "support/event_wait.h"
#include "web/web_probe.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// The Firebird client library keeps some allocations for the life of the
// process (character set converters, its big-number library), and so does
// D-Bus under Qt's X11 platform; they are not ours to free, so the leak
// checker ignores what only they hold.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfbclient.so\nleak:libtommath.so\nleak:libEngine12.so\nleak:libdbus-1.so\n";
}

// The leak checker keeps a record of each thread's dynamic TLS blocks as it
// sees __tls_get_addr called; on the Firebird engine's blocks that record
// can hold an address that is no memory at all, and the check then crashes
// at exit after the tests have passed (which tests depends on the binary's
// layout). Without the record those blocks are no roots of the check: it
// can report more leaks, never fewer.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    // The suites' own print system, before anything asks for a printer: a
    // test that prints never reaches the machine's queues, and a process
    // that does not start its server sees no printer at all.
    CupsStandIn::nameInEnvironment();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // The program's waits, short: a test waits on the event, never the clock.
    useShortTimings();
    // The reachability probe answers for a check that has finished, however
    // long the machine keeps the stand-in site's answer on the way.
    setProbeWaitsForACheck(kEventCap);
    // Text entering one-line edits meets the same rules as in the program.
    installSingleLineInput(&app);
    // Windows as wide as their captions, as in the program.
    installTitleFit(&app);
    // The wheel changes only the control in use, as in the program.
    installWheelGuard(&app);
    // As the program does: the suites run on the yard's desktop locale.
    useYardLocale(app);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The leak check runs at exit and stops every thread. A remote attachment
    // leaves the Firebird client's own threads, which may still be ending
    // then, and the checker itself now and again crashes on them after the
    // tests have passed. The server runs of the database suites therefore
    // leave without the exit handlers; the embedded runs of the very same
    // tests keep the leak check.
    const char* host = std::getenv("QLX_TEST_DB_HOST");
    if (host && *host) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
