#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <functional>

struct WebSettings;

// The reachability probe. It blocks the caller for the whole wait (the
// interval of the data module's timer tmr_chkweb, 1800 ms) while a worker
// thread checks the public site's root page again and again; it answers True
// only when a check finished within the wait and the latest finished check
// reached the site. Each probe has its own state, so a check of an earlier
// probe that ends late never answers for a later one.
bool web_online();

// The same with a given wait.
bool web_online(std::chrono::milliseconds wait);

// One check of the probe thread: whether the site at url answered; it gives
// up as soon as exiting becomes true.
using ProbeCheck = std::function<bool(const WebSettings& settings, const QByteArray& url, const std::atomic<bool>& exiting)>;

// The same with the check given. A check that raises (the client library
// failing inside the thread) counts as a site that did not answer: it never
// leaves the thread, so it can neither end the program nor answer True.
bool web_online(std::chrono::milliseconds wait, ProbeCheck check);

// The test suites' probe: after its wait it also waits, at most `cap`, until
// one of its checks has finished, so that on a busy machine a stand-in site
// on the loopback is not taken for one that did not answer. Zero (the
// program's way) answers when the wait ends, whatever the checks have done.
void setProbeWaitsForACheck(std::chrono::milliseconds cap);

// Probe threads that have not ended yet (each ends after the check it has
// under way when its probe returns).
int webProbeThreadsRunning();
