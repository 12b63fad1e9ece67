/*
 * Keeps one engine in a function-local static; runSync calls it, or returns the default successful
 * outcome when none is set.
 */
#include "shell/sync_runner.h"

namespace {

SyncRunner& syncRunner()
{
    static SyncRunner runner;
    return runner;
}

} // namespace

void setSyncRunner(SyncRunner runner)
{
    syncRunner() = std::move(runner);
}

bool syncRunnerSet()
{
    return static_cast<bool>(syncRunner());
}

SyncOutcome runSync(TfMMenu& owner)
{
    if (!syncRunner())
        return SyncOutcome{};
    return syncRunner()(owner);
}
