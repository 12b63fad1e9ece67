#pragma once

#include "shell/u_fmmenu.h"
#include "support/standin_fixture.h"
#include "support/test_database.h"
#include "ui/message_line.h"
#include "ui/opener.h"
#include "ui/panel_status_bar.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <memory>

// Helpers for the tests of the main window and its dialogs (with the
// widget headers those tests need).

// A window registered in the opener table for the length of a test: its
// dialog closes itself as soon as it is shown, and it records how the main
// window set it up and what it loaded. `changed` is its result flag.
class RegisteredTestWindow {
public:
    struct Opening {
        QString caption;
        QPoint position; // where the main window put it
        OpenRequest request;
        bool loaded = false;
        bool shown = false;
        bool iconSet = false;
    };

    explicit RegisteredTestWindow(QlxWindow window, bool changed = false);
    ~RegisteredTestWindow();
    RegisteredTestWindow(const RegisteredTestWindow&) = delete;
    RegisteredTestWindow& operator=(const RegisteredTestWindow&) = delete;

    QList<Opening> openings;

private:
    QlxWindow m_window;
};

// A window registered in the opener table for the length of a test whose
// making fails with the message given, as a window of another subsystem
// may fail.
class FailingTestWindow {
public:
    FailingTestWindow(QlxWindow window, const char* message);
    ~FailingTestWindow();
    FailingTestWindow(const FailingTestWindow&) = delete;
    FailingTestWindow& operator=(const FailingTestWindow&) = delete;

private:
    QlxWindow m_window;
};

// Key presses and releases as a user types them, delivered to the widget
// through the application (so the window's key preview sees them too).
void typeText(QWidget* widget, const QString& text);
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());
// Text put on the clipboard and pasted with Ctrl+V, as a user pastes it.
void pasteText(QWidget* widget, const QString& text);

// A configured station on a fresh database whose web service is the
// stand-in: its INI file carries the stand-in's settings, the stand-in starts
// without scripts and knows the demo unit's users with their passwords.
class StationWebTest : public StationTest {
protected:
    void SetUp() override;
    StandIn& standin() { return StandIn::instance(); }
    static constexpr int kUnit = 12;
};

// The main window as the program makes and shows it, for the current station.
std::unique_ptr<TfMMenu> makeMainWindow();

// The main window showing the yard, as after the demo's user 1 logged in.
std::unique_ptr<TfMMenu> makeYardWindow();

// Fires a timer now, as if its interval had passed (tests check timers by
// their interval and state, never by waiting for them).
void fireTimer(QTimer* timer);

// The title of the menu a key or click opened, the menu then closed as a
// user closes it (Esc, and Esc again to leave the menu bar); empty when no
// menu is open.
QString closeOpenedMenu();

// Whether a widget would be seen when its window is shown.
bool shownIn(const QWidget* widget);
