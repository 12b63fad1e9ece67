/*
 * Opens the settings window TfConfigQLX the way an operator does from the main window: through the
 * menu action, and through a double click on the status bar's user panel. The tests check the
 * title, the starting page and the logged user's e-mail. SetUp logs in through the main window's
 * access button, so the settings window sees a logged user. TearDown drops the main window,
 * unregisters the settings entry and clears the user id. Because the window opens modally,
 * closeWhenShown queues its checks on a zero-delay timer that runs inside the modal loop; the
 * timer closes the window through btn_close.
 */
#include "settings/u_fconfigqlx.h"
#include "shell/u_fmmenu.h"
#include "support/config_fixture.h"
#include "support/recording_prompts.h"
#include "ui/opener.h"
#include "ui/panel_status_bar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The settings window opened by the main window, as the operator opens it.
class ConfigOpening : public ConfigStationTest {
protected:
    void SetUp() override
    {
        ConfigStationTest::SetUp();
        // A skipped or failed base setup leaves nothing to log in against, so the rest must not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerConfigQLXWindow();
        menu = makeMainWindow();
        menu->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
        menu->ed_DS_SENHA->setText(QStringLiteral("demo123"));
        menu->btn_AcessarClick();
        // Screen state 2 and user id 1 are what a successful login leaves; both tests rely on
        // them.
        ASSERT_EQ(estado_tela, 2);
        ASSERT_EQ(id_usuario_logado, 1);
    }

    void TearDown() override
    {
        menu.reset();
        unregisterWindow(QlxWindow::Configuracoes);
        id_usuario_logado = 0;
        ConfigStationTest::TearDown();
    }

    struct Seen {
        bool opened = false;
        QString title;
        QString page;
        QString email;
    };

    // Looks at the settings window once it is shown modally, then closes it.
    void closeWhenShown(Seen& seen)
    {
        // The timer only fires once an event loop runs, which here is the settings window's modal
        // loop, started by the trigger or double click that follows.
        QTimer::singleShot(0, [&seen] {
            auto* config = qobject_cast<TfConfigQLX*>(QApplication::activeModalWidget());
            // If no settings window is modal when the timer fires, seen.opened stays false and the
            // test fails on that check.
            if (!config)
                return;
            seen.opened = true;
            seen.title = config->windowTitle();
            seen.page = config->findChild<QStackedWidget*>(QStringLiteral("pc1"))->currentWidget()->objectName();
            seen.email = config->findChild<QLabel*>(QStringLiteral("lbl_usr_email"))->text();
            config->findChild<QPushButton*>(QStringLiteral("btn_close"))->click();
        });
    }

    RecordingPrompts prompts;
    std::unique_ptr<TfMMenu> menu;
};

TEST_F(ConfigOpening, MenuConfiguracoesOpensTheGeneralPage)
{
    auto* action = menu->findChild<QAction*>(QStringLiteral("mnu_tools_config"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    Seen seen;
    closeWhenShown(seen);
    action->trigger();
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QStringLiteral("CONFIGURAÇÕES"));
    EXPECT_EQ(seen.page, QStringLiteral("ts_geral"));
    EXPECT_EQ(seen.email, QStringLiteral("operador@demo.vort"));
}

TEST_F(ConfigOpening, UserStatusPanelOpensTheUsersPage)
{
    Seen seen;
    closeWhenShown(seen);
    // The x coordinate at the centre of panel 3 is the position the double-click handler receives.
    menu->StatusBar1DblClick(menu->StatusBar1->panelRect(3).center().x());
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.page, QStringLiteral("ts_usuario"));
}

} // namespace
