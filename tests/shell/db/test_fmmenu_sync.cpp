#include "core/u_dm.h"
#include "shell/fmmenu_sync.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/standin_fixture.h"
#include "ui/opener.h"
#include "ui/panel_status_bar.h"

#include <QLabel>

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// The synchronisation engine behind the main window's F5, against the stand-in.
class MainWindowSync : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(StandIn::instance().failure().isEmpty()) << StandIn::instance().failure().toStdString();
        StandIn::instance().applyTo(iniPath());
        StandIn::instance().reset(true);
        db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
        estado_tela = 2;
        id_usuario_logado = 1;
    }
    void TearDown() override
    {
        setSyncRunner(nullptr);
        id_usuario_logado = 0;
        if (!IsSkipped())
            StandIn::instance().reset(true);
        StationTest::TearDown();
    }
};

TEST_F(MainWindowSync, F5BringsTheDayDataAndShowsTheOutcome)
{
    StandIn::instance().seed({{"dia_linhas", {{{"tipo", "CIDADES"}, {"dt_update", "2026-03-01 09:00:00"},
                                               {"linha", json::array({9901, 26, "Cidade Nova"}).dump()}}}}});
    registerSyncEngine();
    auto w = makeMainWindow();
    w->refresha_tela_inicial();
    w->mnu_log_refresharClick();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_CIDADE FROM CIDADE WHERE ID_CIDADE = 9901")), QStringLiteral("Cidade Nova"));
    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("Atualização concluída"));
    EXPECT_TRUE(w->StatusBar1->panelText(7).startsWith(QStringLiteral("Dados atualizados em ")));
    EXPECT_EQ(w->StatusBar1->panelWidth(5), 0);
    EXPECT_EQ(w->StatusBar1->panelWidth(4), 180);
    EXPECT_TRUE(w->Timer1_sb_pn4_rst->isActive());
    EXPECT_EQ(w->total_sync, 1);
    EXPECT_EQ(w->passo_sync, 1);
}

TEST_F(MainWindowSync, OutdatedVersionOpensTheVersionWindowAfterTheRunWhenAccepted)
{
    StandIn::instance().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "99000000"}}}}});
    registerSyncEngine();
    RegisteredTestWindow versao(QlxWindow::VersaoUpdate);
    RecordingPrompts prompts;
    auto w = makeMainWindow();
    w->refresha_tela_inicial();

    prompts.answerYesNo(false);
    w->mnu_log_refresharClick();
    EXPECT_TRUE(versao.openings.isEmpty());
    EXPECT_EQ(w->StatusBar1->panelText(7), QStringLiteral("FALHA AO ATUALIZAR"));
    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("F5 - Atualizar dados"));
    EXPECT_EQ(w->lbl_msg->text(), QStringLiteral("HOUVE FALHA NA ATUALIZAÇÃO"));

    prompts.answerYesNo(true);
    w->mnu_log_refresharClick();
    EXPECT_EQ(versao.openings.size(), 1);
}

TEST_F(MainWindowSync, ASecondF5DuringARunDoesNothing)
{
    int runs = 0;
    setSyncRunner([&](TfMMenu& owner) {
        ++runs;
        // The progress repaint may process events: a second F5 or the
        // start-up timer arrives while this run is under way.
        owner.mnu_log_refresharClick();
        return SyncOutcome{};
    });
    auto w = makeMainWindow();
    w->mnu_log_refresharClick();
    EXPECT_EQ(runs, 1);
    w->mnu_log_refresharClick();
    EXPECT_EQ(runs, 2);
}

} // namespace
