#include "web/web_probe.h"
#include "core/timings.h"

#include "core/u_dm.h"
#include "web/web_transport.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A check that fails at once (nothing listening) would otherwise be repeated
// thousands of times in one wait.
constexpr std::chrono::milliseconds kPauseBetweenChecks{100};
constexpr std::chrono::milliseconds kPauseSlice{10};

// One probe's answer, shared by the waiting caller and its thread; the thread
// keeps it alive until it ends, whenever that is.
struct ProbeState {
    std::atomic<bool> web_ok{false};
    std::atomic<bool> checked{false}; // a check has finished
    std::atomic<bool> web_sondando{true};
    std::atomic<bool> ended{false};
};

// The probe threads of this process. At exit every check still under way is
// cut short and its thread joined, so none outlives the libraries it uses.
class ProbeThreads {
public:
    ~ProbeThreads()
    {
        m_exiting = true;
        std::lock_guard lock(m_mutex);
        for (Entry& e : m_threads)
            e.thread.join();
    }

    template <typename F>
    void start(const std::shared_ptr<ProbeState>& state, F&& body)
    {
        std::lock_guard lock(m_mutex);
        reapEnded();
        m_threads.push_back({std::thread(std::forward<F>(body)), state});
    }

    int running()
    {
        std::lock_guard lock(m_mutex);
        reapEnded();
        return static_cast<int>(m_threads.size());
    }

    const std::atomic<bool>& exiting() const { return m_exiting; }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<ProbeState> state;
    };

    void reapEnded()
    {
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->state->ended) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::list<Entry> m_threads;
    std::atomic<bool> m_exiting{false};
};

ProbeThreads& probeThreads()
{
    // libcurl (and the TLS library under it) is set up before this object
    // exists, so at exit this object goes first.
    static ProbeThreads threads;
    return threads;
}

// One check: the site answered over a verified connection, whatever its
// HTTP status.
bool siteAnswers(const WebSettings& settings, const QByteArray& url, const std::atomic<bool>& exiting)
{
    CurlEasy curl(settings, "http,https");
    curl_easy_setopt(curl.handle(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.handle(), CURLOPT_NOBODY, 1L);
    curl.collectBody();
    curl.abortWhen(&exiting);
    return curl.perform();
}

// An exception leaving a thread's function ends the whole program, so none
// may: whatever a check raises makes it a failed check.
bool checkOnce(const ProbeCheck& check, const WebSettings& settings, const QByteArray& url,
               const std::atomic<bool>& exiting) noexcept
{
    try {
        return check(settings, url, exiting);
    } catch (...) {
        return false;
    }
}

void sonda_web(std::shared_ptr<ProbeState> state, WebSettings settings, ProbeCheck check,
               const std::atomic<bool>& exiting)
{
    const QByteArray url = settings.urlProbe.toUtf8();
    while (state->web_sondando && !exiting) {
        state->web_ok = checkOnce(check, settings, url, exiting);
        state->checked = true;
        for (auto paused = std::chrono::milliseconds(0); paused < kPauseBetweenChecks && state->web_sondando;
             paused += kPauseSlice)
            std::this_thread::sleep_for(kPauseSlice);
    }
    state->ended = true;
}

std::atomic<std::chrono::milliseconds::rep> waitForACheckMs{0};

} // namespace

void setProbeWaitsForACheck(std::chrono::milliseconds cap)
{
    waitForACheckMs = cap.count();
}

bool web_online(std::chrono::milliseconds wait)
{
    return web_online(wait, siteAnswers);
}

bool web_online(std::chrono::milliseconds wait, ProbeCheck check)
{
    const WebSettings settings = webSettings();
    // libcurl first: its clean-up at exit must come after the threads' join.
    initCurl();
    ProbeThreads& threads = probeThreads();

    auto state = std::make_shared<ProbeState>();
    threads.start(state, [state, settings, check = std::move(check), &threads] {
        sonda_web(state, settings, check, threads.exiting());
    });
    std::this_thread::sleep_for(wait);
    for (auto waited = std::chrono::milliseconds(0);
         !state->checked && waited < std::chrono::milliseconds(waitForACheckMs.load()); waited += kPauseSlice)
        std::this_thread::sleep_for(kPauseSlice);
    const bool result = state->web_ok;
    state->web_sondando = false;
    return result;
}

bool web_online()
{
    return web_online(std::chrono::milliseconds(dm ? dm->tmr_chkweb.interval() : timings().probeWaitMs));
}

int webProbeThreadsRunning()
{
    return probeThreads().running();
}
