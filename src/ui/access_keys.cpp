#include "ui/access_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace {

bool shownIn(const QWidget* widget, const QWidget* window)
{
    return widget->window() == window && widget->isVisible() && widget->isEnabled();
}

// An action counts where the user can reach it: in a menu of a visible menu
// bar (through its submenus) or on a visible widget of the window.
bool reachable(const QAction* action, const QWidget* window)
{
    if (!action->isEnabled() || !action->isVisible())
        return false;
    for (QObject* object : action->associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(object)) {
            if (reachable(menu->menuAction(), window))
                return true;
        } else if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            if (shownIn(widget, window))
                return true;
        }
    }
    return false;
}

bool belongsTo(const QObject* object, const QWidget* window)
{
    for (; object; object = object->parent())
        if (object == window)
            return true;
    return false;
}

} // namespace

AccessKeys::AccessKeys(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

AccessKeys::~AccessKeys()
{
    qApp->removeEventFilter(this);
}

bool AccessKeys::activate(QWidget* window, const QKeySequence& key)
{
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcuts().contains(key) && reachable(action, window)) {
            action->trigger();
            return true;
        }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->shortcut() == key && shownIn(button, window)) {
            button->click();
            return true;
        }
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && QKeySequence::mnemonic(label->text()) == key && shownIn(label, window)
            && shownIn(label->buddy(), window)) {
            label->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (shownIn(bar, window))
            for (QAction* menu : bar->actions())
                if (QKeySequence::mnemonic(menu->text()) == key && menu->isEnabled() && menu->isVisible()) {
                    bar->setActiveAction(menu);
                    return true;
                }
    return false;
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous() && belongsTo(watched, m_window)) {
            // Qt offers a key only to the active window's shortcuts: a dialog
            // opened over this window (its children are this window's too)
            // resolves the key among its own things, never among those of
            // the window it blocks.
            QWidget* active = QApplication::activeWindow();
            QWidget* target = active && belongsTo(active, m_window) ? active : m_window;
            if (activate(target, shortcut->key()))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString literalCaption(const QString& text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}
