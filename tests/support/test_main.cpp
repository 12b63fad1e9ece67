// The main() of every test executable: an offscreen Qt application, so
// windows can be created and driven without a display.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// The Firebird client library keeps some allocations for the life of the
// process (character set converters, its big-number library), and so does
// D-Bus under Qt's X11 platform; they are not ours to free, so the leak
// checker ignores what only they hold.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfbclient.so\nleak:libtommath.so\nleak:libEngine12.so\nleak:libdbus-1.so\n";
}

// The leak check stops every thread at exit. A remote attachment leaves the
// Firebird client's own threads that may still be ending then, and the
// checker itself crashes on them now and again (the test had passed). The
// server runs of the database suites therefore skip it; the embedded runs of
// the very same tests keep it.
extern "C" const char* __asan_default_options()
{
    const char* host = std::getenv("QLX_TEST_DB_HOST");
    return (host && *host) ? "detect_leaks=0" : "";
}

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
