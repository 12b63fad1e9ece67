#include "core/timings.h"
#include "core/station_ini.h"
#include "support/event_wait.h"
#include "support/loopback.h"
#include "support/standin_fixture.h"
#include "web/web_probe.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

const QString kRoot = QStringLiteral("/");

// The probe as the program has it, answering when its wait ends, for the
// tests of what the wait decides; the suites' probe waits for a check too.
class ProbeByTheWaitAlone {
public:
    ProbeByTheWaitAlone() { setProbeWaitsForACheck(std::chrono::milliseconds(0)); }
    ~ProbeByTheWaitAlone() { setProbeWaitsForACheck(kEventCap); }
    ProbeByTheWaitAlone(const ProbeByTheWaitAlone&) = delete;
    ProbeByTheWaitAlone& operator=(const ProbeByTheWaitAlone&) = delete;
};

class WebProbe : public StandInTest {
protected:
    void setProbeUrl(const QString& url)
    {
        IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("UrlProbe"), url);
    }

    // Probes as the program does, and checks it waited the timer's interval.
    bool probe()
    {
        QElapsedTimer clock;
        clock.start();
        const bool online = web_online();
        EXPECT_GE(clock.elapsed(), dm->tmr_chkweb.interval());
        return online;
    }

    static void waitForProbeThreadsToEnd()
    {
        for (int i = 0; i < 3000 && webProbeThreadsRunning() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(webProbeThreadsRunning(), 0);
    }

    void TearDown() override
    {
        waitForProbeThreadsToEnd();
        StandInTest::TearDown();
    }
};

TEST_F(WebProbe, WaitsTheDataModuleTimerInterval)
{
    EXPECT_EQ(dm->tmr_chkweb.interval(), timings().probeWaitMs);
}

TEST_F(WebProbe, SiteUpAnswersTrue)
{
    EXPECT_TRUE(probe());
    EXPECT_FALSE(standin().requests(kRoot).empty());
}

TEST_F(WebProbe, ConnectionClosedAnswersFalse)
{
    standin().script(kRoot, {{{"kind", "close"}}}, true);
    EXPECT_FALSE(probe());
}

TEST_F(WebProbe, NothingListeningAnswersFalse)
{
    setProbeUrl(QStringLiteral("https://127.0.0.1:%1/").arg(unusedPort()));
    EXPECT_FALSE(probe());
}

TEST_F(WebProbe, UntrustedSiteAnswersFalse)
{
    IniFile(iniPath()).writeString(QStringLiteral("WebService"), QStringLiteral("CaFile"), QString());
    EXPECT_FALSE(probe());
}

TEST_F(WebProbe, CheckSlowerThanTheWaitAnswersFalse)
{
    const ProbeByTheWaitAlone programsWay;
    standin().script(kRoot, {{{"kind", "normal"}, {"delay_ms", 2500}}}, true);
    EXPECT_FALSE(probe());
}

// In the suites a site that answers is reached, however much longer than the
// wait the machine takes to bring its answer.
TEST_F(WebProbe, InTheSuitesACheckSlowerThanTheWaitStillReachesTheSite)
{
    standin().script(kRoot, {{{"kind", "normal"}, {"delay_ms", 3 * dm->tmr_chkweb.interval()}}}, true);
    EXPECT_TRUE(probe());
    standin().script(kRoot, {{{"kind", "close"}}}, true);
    EXPECT_FALSE(probe());
}

TEST_F(WebProbe, HttpErrorPageStillMeansOnline)
{
    standin().script(kRoot, {{{"kind", "status"}, {"status", 503}, {"body", "manutenção"}}}, true);
    EXPECT_TRUE(probe());
}

TEST_F(WebProbe, TwoProbesInARowEachAnswerForThemselves)
{
    EXPECT_TRUE(probe());
    standin().script(kRoot, {{{"kind", "close"}}}, true);
    EXPECT_FALSE(probe());
    standin().clearScript(kRoot);
    EXPECT_TRUE(probe());
}

TEST_F(WebProbe, LateAnswerOfAnEarlierProbeIsNotTaken)
{
    // The first probe's check is answered after one and a half waits, when
    // the second probe is already waiting; every check of the second probe
    // hangs. A shared answer would let the first probe's success through.
    const ProbeByTheWaitAlone programsWay;
    const int wait = timings().probeWaitMs;
    standin().script(kRoot, {{{"kind", "normal"}, {"delay_ms", wait + wait / 2}}});
    EXPECT_FALSE(probe());
    standin().script(kRoot, {{{"kind", "normal"}, {"delay_ms", 3 * wait}}}, true);
    EXPECT_FALSE(probe());
}

TEST_F(WebProbe, ClientLibraryFailureInTheThreadAnswersFalse)
{
    // Raised inside the probe thread, any of these would end the program.
    const std::chrono::milliseconds wait(300);
    const ProbeCheck failures[] = {
        [](const WebSettings&, const QByteArray&, const std::atomic<bool>&) -> bool {
            throw std::runtime_error("libcurl: curl_easy_init failed");
        },
        [](const WebSettings&, const QByteArray&, const std::atomic<bool>&) -> bool { throw std::bad_alloc(); },
        [](const WebSettings&, const QByteArray&, const std::atomic<bool>&) -> bool { throw 42; },
    };
    for (const ProbeCheck& check : failures)
        EXPECT_FALSE(web_online(wait, check));

    // A failed check is one check: the next one that reaches the site counts
    // (the checks are 100 ms apart; the wait leaves room for several).
    auto calls = std::make_shared<std::atomic<int>>(0);
    EXPECT_TRUE(web_online(std::chrono::milliseconds(1500), [calls](const WebSettings&, const QByteArray&, const std::atomic<bool>&) -> bool {
        if (calls->fetch_add(1) == 0)
            throw std::runtime_error("first check fails");
        return true;
    }));
    EXPECT_GE(calls->load(), 2);
}

TEST_F(WebProbe, ShorterTimerShortensTheWait)
{
    const ProbeByTheWaitAlone programsWay;
    dm->tmr_chkweb.setInterval(300);
    standin().script(kRoot, {{{"kind", "normal"}, {"delay_ms", 1000}}}, true);
    EXPECT_FALSE(probe());
}

} // namespace
