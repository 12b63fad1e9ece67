/*
 * Scoped wait-cursor helpers over Qt's override-cursor stack, and a guard that turns exceptions
 * from handlers into error boxes.
 */
#include "ui/hourglass.h"

#include "core/prompts.h"
#include "core/station_ini.h"

#include <QCursor>
#include <QGuiApplication>
#include <QString>

#include <exception>

HourglassGuard::HourglassGuard()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassGuard::~HourglassGuard()
{
    // A restoreDefaultCursor() within the scope may already have emptied the stack, in which case
    // there is nothing left to pop.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

HourglassPause::HourglassPause()
    : m_paused(restoreDefaultCursor())
{
}

HourglassPause::~HourglassPause()
{
    for (int i = 0; i < m_paused; ++i)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

int restoreDefaultCursor()
{
    int removed = 0;
    for (; QGuiApplication::overrideCursor(); ++removed)
        QGuiApplication::restoreOverrideCursor();
    return removed;
}

QString currentExceptionText()
{
    try {
        // Rethrows the exception in flight so that each catch reads it by type; outside a catch
        // block, throw; calls std::terminate.
        throw;
    } catch (const IniError& e) {
        return e.describe();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido");
    }
}

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        prompts().showError(currentExceptionText());
    }
}
