/*
 * Implements the main-window test helpers. Registered test windows build a dialog that records
 * into an `Opening` how the main window set it up, then accepts itself right after it is shown.
 * Failing windows throw from their factory instead. Key, typing and paste helpers send synthetic
 * events through the application. The rest covers the web-station fixture's setup, making the main
 * window, firing timers by hand and closing an open menu.
 */
#include "support/main_window_support.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

class SelfClosingDialog final : public QDialog {
public:
    SelfClosingDialog(QWidget* owner, RegisteredTestWindow::Opening* opening, std::function<void()> onShown)
        : QDialog(owner)
        , m_opening(opening)
        , m_onShown(std::move(onShown))
    {
        resize(300, 200);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // Everything is recorded at show time, after the main window has set title and icon.
        m_opening->shown = true;
        m_opening->caption = windowTitle();
        m_opening->iconSet = !windowIcon().isNull();
        m_onShown();
        // A zero-delay timer accepts the dialog on the next pass of the event loop, so the
        // `exec()` that showed it returns.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    RegisteredTestWindow::Opening* m_opening;
    std::function<void()> m_onShown;
};

// Its result flag starts set, as a window left from an earlier use would
// have it: only a main window that clears it before showing reads the
// window's own answer.
class TestOpenedWindow final : public OpenedWindow {
public:
    // At show time the flag becomes true when `result` is set, and otherwise keeps whatever value
    // it has then.
    TestOpenedWindow(QWidget* owner, RegisteredTestWindow::Opening* opening, bool result)
        : m_dialog(owner, opening, [this, result] { m_changed = m_changed || result; })
        , m_opening(opening)
    {
    }
    QDialog* dialog() override { return &m_dialog; }
    void load(const OpenRequest& request) override
    {
        m_opening->loaded = true;
        m_opening->request = request;
    }
    // The main window has placed the dialog by now; a shown window's
    // position would include the platform's frame.
    void clearChanged() override
    {
        m_changed = false;
        // Calling `clearChanged` is also what records the position.
        m_opening->position = m_dialog.pos();
    }
    bool changed() const override { return m_changed; }

private:
    SelfClosingDialog m_dialog;
    RegisteredTestWindow::Opening* m_opening;
    bool m_changed = true;
};

} // namespace

RegisteredTestWindow::RegisteredTestWindow(QlxWindow window, bool changed)
    : m_window(window)
{
    // A list whose items do not move, so the openings stay where they are.
    openings.reserve(32);
    // Each time the window is opened, a new record is appended and the dialog writes into it
    // through a pointer to that entry.
    registerWindow(window, [this, changed](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        openings.append(Opening{});
        return std::make_unique<TestOpenedWindow>(owner, &openings.last(), changed);
    });
}

RegisteredTestWindow::~RegisteredTestWindow()
{
    unregisterWindow(m_window);
}

FailingTestWindow::FailingTestWindow(QlxWindow window, const char* message)
    : m_window(window)
{
    registerWindow(window, [message](QWidget*) -> std::unique_ptr<OpenedWindow> {
        // The factory throws the same message on every opening.
        throw std::runtime_error(message);
    });
}

FailingTestWindow::~FailingTestWindow()
{
    unregisterWindow(m_window);
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // `sendEvent` delivers at once, so the press is handled before the release is sent.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        pressKey(widget, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void pasteText(QWidget* widget, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    pressKey(widget, Qt::Key_V, Qt::ControlModifier);
}

void StationWebTest::SetUp()
{
    StationTest::SetUp();
    // When the base setup was skipped or failed fatally, there is no station to configure.
    if (IsSkipped() || HasFatalFailure())
        return;
    StandIn& s = standin();
    ASSERT_TRUE(s.failure().isEmpty()) << s.failure().toStdString();
    s.applyTo(iniPath());
    s.reset(true);
    s.seed({{"usuarios",
             {{{"id_usuario_unidade", 1}, {"id_unidade", kUnit}, {"ds_email", "operador@demo.vort"},
               {"ds_senha", "demo123"}, {"nm_usuario", "Operador Demo"}},
              {{"id_usuario_unidade", 2}, {"id_unidade", kUnit}, {"ds_email", "gerente@demo.vort"},
               {"ds_senha", "demo123"}, {"nm_usuario", "Gerente Demo"}}}}});
}

std::unique_ptr<TfMMenu> makeYardWindow()
{
    auto window = makeMainWindow();
    // The globals are set before the start screen is refreshed.
    id_usuario_logado = 1;
    estado_tela = 2;
    window->refresha_tela_inicial();
    return window;
}

std::unique_ptr<TfMMenu> makeMainWindow()
{
    auto window = std::make_unique<TfMMenu>();
    // Shown, as the program shows it: a window that exists on the platform
    // keeps the position the dialogs are placed from.
    window->show();
    // Handles the events queued by showing before the window is returned.
    QApplication::processEvents();
    return window;
}

bool shownIn(const QWidget* widget)
{
    // True when the widget would be visible once its window is shown, even if the window is hidden
    // now.
    return widget->isVisibleTo(widget->window());
}

void fireTimer(QTimer* timer)
{
    // Emits `timeout` directly, so connected slots run now; the timer's interval and active state
    // are left unchanged.
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

QString closeOpenedMenu()
{
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup)
        return QString();
    // The title is read before Esc closes the popup.
    const QString title = popup->title();
    QTest::keyClick(popup, Qt::Key_Escape);
    // If the menu was opened from the menu bar, focus is still on the bar, and a second Esc leaves
    // it.
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Escape);
    return title;
}
