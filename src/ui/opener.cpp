#include "shell/opener.h"

#include <map>

namespace {

std::map<QlxWindow, WindowFactory>& factories()
{
    static std::map<QlxWindow, WindowFactory> table;
    return table;
}

SyncRunner& syncRunner()
{
    static SyncRunner runner;
    return runner;
}

} // namespace

void registerWindow(QlxWindow window, WindowFactory factory)
{
    if (factory)
        factories()[window] = std::move(factory);
    else
        factories().erase(window);
}

void unregisterWindow(QlxWindow window)
{
    factories().erase(window);
}

bool windowAvailable(QlxWindow window)
{
    return factories().count(window) != 0;
}

std::unique_ptr<OpenedWindow> createWindow(QlxWindow window, QWidget* owner)
{
    const auto it = factories().find(window);
    if (it == factories().end())
        return nullptr;
    return it->second(owner);
}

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
