/*
 * Keeps one process-wide table from window kinds to factories: registering fills or replaces an
 * entry, and createWindow looks a kind up and runs its factory with the owner.
 */
#include "ui/opener.h"

#include <map>

namespace {

std::map<QlxWindow, WindowFactory>& factories()
{
    static std::map<QlxWindow, WindowFactory> table;
    return table;
}

} // namespace

void registerWindow(QlxWindow window, WindowFactory factory)
{
    // An empty factory removes the entry, so windowAvailable reports false for that kind.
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
