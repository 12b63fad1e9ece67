#include "core/u_dm.h"
#include "movements/u_fselcliforroot.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "shell/u_frecuperarsenha.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/opener.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every key the main window's screens give, pressed on the window as a user
// presses it (through the window's own shortcut handling).
class MainWindowKeys : public StationTest {
protected:
    void TearDown() override
    {
        setSyncRunner(nullptr);
        id_usuario_logado = 0;
        StationTest::TearDown();
    }

    std::unique_ptr<TfMMenu> windowIn(int state)
    {
        auto w = makeMainWindow();
        estado_tela = state;
        id_usuario_logado = state == 2 ? 1 : 0;
        w->refresha_tela_inicial();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get(), kEventCapMs));
        return w;
    }

};

TEST_F(MainWindowKeys, EachKeyOfEachScreenDoesItsOwnThing)
{
    RegisteredTestWindow clientes(QlxWindow::Clientes);
    RegisteredTestWindow veiculos(QlxWindow::Veiculos);
    RegisteredTestWindow servicos(QlxWindow::Servicos);
    RegisteredTestWindow relatorios(QlxWindow::Relatorios);
    RegisteredTestWindow novaEntrada(QlxWindow::NovaEntrada);
    int runs = 0;
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{};
    });

    // What a key did, once it is done: a button pressed through its access
    // key clicks a moment later, as the platform animates the press.
    struct Case {
        int state;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* what;
        std::function<bool(TfMMenu&)> done;
    };
    auto message = [](const char* text) {
        return [text](TfMMenu& w) { return w.lbl_msg->text() == QString::fromUtf8(text); };
    };
    auto focus = [](QLineEdit* TfMMenu::*edit) {
        return [edit](TfMMenu& w) { return QApplication::focusWidget() == w.*edit; };
    };
    auto menu = [](const char* title) {
        return [title](TfMMenu&) { return closeOpenedMenu() == QString::fromUtf8(title); };
    };
    auto opened = [](RegisteredTestWindow& window, int times) {
        return [&window, times](TfMMenu&) { return window.openings.size() == times; };
    };
    const Case cases[] = {
        // First run: the button's access key before the menu bar's "&Arquivo".
        {0, Qt::Key_A, Qt::AltModifier, "Iniciar configur&ação", message("INFORME O ARQUIVO PARA A BASE DE DADOS")},
        {0, Qt::Key_H, Qt::AltModifier, "&Host:", focus(&TfMMenu::ed_HOST)},
        {0, Qt::Key_V, Qt::AltModifier, "Arqui&vo:", focus(&TfMMenu::ed_DATABASEFILE)},
        {0, Qt::Key_U, Qt::AltModifier, "Aj&uda", menu("Aj&uda")},
        // Login: "Acess&ar" before "&Arquivo" (Alt+H: the next test).
        {1, Qt::Key_A, Qt::AltModifier, "Acess&ar", message("INFORME EMAIL E SENHA")},
        {1, Qt::Key_E, Qt::AltModifier, "&Email:", focus(&TfMMenu::ed_DS_EMAIL)},
        {1, Qt::Key_S, Qt::AltModifier, "&Senha:", focus(&TfMMenu::ed_DS_SENHA)},
        {1, Qt::Key_U, Qt::AltModifier, "Aj&uda", menu("Aj&uda")},
        // Logged in: nothing shares a key.
        {2, Qt::Key_A, Qt::AltModifier, "&Arquivo", menu("&Arquivo")},
        {2, Qt::Key_X, Qt::AltModifier, "E&xibir", menu("E&xibir")},
        {2, Qt::Key_C, Qt::AltModifier, "&Cadastro", menu("&Cadastro")},
        {2, Qt::Key_F, Qt::AltModifier, "&Ferramentas", menu("&Ferramentas")},
        {2, Qt::Key_U, Qt::AltModifier, "Aj&uda", menu("Aj&uda")},
        {2, Qt::Key_F5, Qt::NoModifier, "Atuali&zar (F5)", [&](TfMMenu&) { return runs == 1; }},
        {2, Qt::Key_F4, Qt::NoModifier, "&Nova entrada de veículo (F4)", opened(novaEntrada, 1)},
        {2, Qt::Key_N, Qt::AltModifier, "new-entry button (Alt+N)", opened(novaEntrada, 2)},
        {2, Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier, "&Clientes", opened(clientes, 1)},
        {2, Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier, "&Veículos", opened(veiculos, 1)},
        {2, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier, "&Serviços", opened(servicos, 1)},
        {2, Qt::Key_R, Qt::ControlModifier, "&Relatórios", opened(relatorios, 1)},
    };
    std::unique_ptr<TfMMenu> w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!w || estado_tela != c.state) {
            w.reset();
            w = windowIn(c.state);
        }
        // Back to the window, as after a closed menu or dialog.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), kEventCapMs));
        QTest::keyClick(w.get(), c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.done(*w); }, kEventCapMs));
    }
}

// A dialog over the main window owns the keyboard: none of the main
// window's keys acts behind it, and a key the dialog shares among its own
// things (the client picker's Alt+N: "Cadastrar &novo..." and its menu item,
// while the main window's new-entry button has Alt+N too) does the dialog's
// thing once.
TEST_F(MainWindowKeys, NoKeyOfTheMainWindowActsBehindADialog)
{
    RegisteredTestWindow clientes(QlxWindow::Clientes);
    RegisteredTestWindow veiculos(QlxWindow::Veiculos);
    RegisteredTestWindow servicos(QlxWindow::Servicos);
    RegisteredTestWindow relatorios(QlxWindow::Relatorios);
    RegisteredTestWindow novaEntrada(QlxWindow::NovaEntrada);
    int runs = 0;
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{};
    });
    auto w = windowIn(2);

    // The picker as the new entry opens it, over the main window; its own
    // "new client" only counted here.
    TfSelCliForRoot picker(w.get());
    QObject::disconnect(picker.mnu_add, &QAction::triggered, nullptr, nullptr);
    int novos = 0;
    QObject::connect(picker.mnu_add, &QAction::triggered, [&] { ++novos; });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_F4, Qt::NoModifier},
        {Qt::Key_N, Qt::AltModifier},
        {Qt::Key_F5, Qt::NoModifier},
        {Qt::Key_C, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_X, Qt::AltModifier},
        {Qt::Key_C, Qt::AltModifier},
    };
    QString menus;
    QTimer::singleShot(0, &picker, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&picker, kEventCapMs));
        for (const auto& k : keys) {
            QWidget* alvo = picker.focusWidget() ? picker.focusWidget() : &picker;
            QTest::keyClick(alvo, k.key, k.modifiers);
            QApplication::processEvents();
            menus += closeOpenedMenu();
        }
        picker.reject();
    });
    picker.exec();

    EXPECT_EQ(novos, 1) << "Alt+N is the picker's";
    EXPECT_TRUE(novaEntrada.openings.isEmpty()) << "a second new entry behind the picker";
    EXPECT_TRUE(clientes.openings.isEmpty());
    EXPECT_TRUE(veiculos.openings.isEmpty());
    EXPECT_TRUE(servicos.openings.isEmpty());
    EXPECT_TRUE(relatorios.openings.isEmpty());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(menus.contains(QStringLiteral("E&xibir"))) << menus.toStdString();
    EXPECT_FALSE(menus.contains(QStringLiteral("&Cadastro"))) << menus.toStdString();
}

TEST_F(MainWindowKeys, AltHOnTheLoginScreenOpensTheForgottenPasswordDialogEveryTime)
{
    auto w = windowIn(1);
    int shown = 0;
    for (int press = 0; press < 3; ++press) {
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<TfRecuperarSenha*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->btn_close->click();
            }
        });
        QTest::keyClick(w.get(), Qt::Key_H, Qt::AltModifier);
        QApplication::processEvents();
        // The platform gives the window back its activation when the dialog closes.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), kEventCapMs));
    }
    EXPECT_EQ(shown, 3);
}

TEST_F(MainWindowKeys, ArquivoOfALoginScreenOpensWithAltThenItsLetter)
{
    auto w = windowIn(1);
    QTest::keyPress(w.get(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(w.get(), Qt::Key_Alt, Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(closeOpenedMenu(), QStringLiteral("&Arquivo"));
    EXPECT_TRUE(w->lbl_msg->text().isEmpty()) << "no login was tried";
}

} // namespace
