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

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
