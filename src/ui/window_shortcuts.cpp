/*
 * Watches every ShortcutOverride event in the application. When a widget of the given window gets
 * a key that matches a shortcut of an enabled, visible action, the filter refuses the override, so
 * the widget never claims the key. The filter is parented to the window and removes itself when it
 * is destroyed with it.
 */
#include "ui/window_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

WindowShortcutsFirst::WindowShortcutsFirst(QWidget* window, QList<QAction*> actions)
    : QObject(window)
    , m_window(window)
    , m_actions(std::move(actions))
{
    // Watched on the application: the window's rows come and go.
    qApp->installEventFilter(this);
}

WindowShortcutsFirst::~WindowShortcutsFirst()
{
    qApp->removeEventFilter(this);
}

bool WindowShortcutsFirst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    if (static_cast<QWidget*>(watched)->window() != m_window)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is dropped so that a number-pad key matches a shortcut written with the
    // ordinary key.
    const QKeySequence sequence(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction* action : m_actions)
        if (action->isEnabled() && action->isVisible() && action->shortcuts().contains(sequence)) {
            // Left unaccepted, the key goes on to the window's shortcut.
            key->ignore();
            return true;
        }
    return QObject::eventFilter(watched, event);
}
