#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// Keeps some shortcuts of a window working wherever the focus is in it. An
// edit claims keys of its own before the window's shortcuts see them (a
// line edit takes Ctrl+E as "end of line"); for the actions given, the
// window's shortcut wins in every control of the window, rows made later
// included. An action that is hidden or disabled leaves the key to the edit.
class WindowShortcutsFirst : public QObject {
public:
    WindowShortcutsFirst(QWidget* window, QList<QAction*> actions);
    ~WindowShortcutsFirst() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QList<QAction*> m_actions;
};
