/*
 * Tests the start-up version check that building the main window runs, on a station not configured
 * yet, against the web service the fixture provides. Each test seeds or scripts that service's
 * reply, sets verNVini to 1 where the check must run, and builds a window with makeMainWindow. It
 * then reads the requests the service recorded, the message line, the INI keys and any version
 * window opened. The check runs while a window is built, so each case builds a new one.
 */
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/vinfo.h"
#include "shell/u_fmmenu.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/standin_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The start-up version check, on a station that is not configured yet
// (screen state 0), against the stand-in web service.
class StartupVersionCheck : public StandInTest {
protected:
    void setCurrentVersion(const QString& versao)
    {
        // The versoes data is seeded with one row for module 4, whose current version is the value
        // given.
        standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", versao.toStdString()}}}}});
    }
    nlohmann::json versionRequests() { return standin().requests(QStringLiteral("/ws/infoVersion.php")); }
};

TEST_F(StartupVersionCheck, OffSendsNothing)
{
    // Captures any message box shown while the window is built, so the test can check that none
    // appeared.
    RecordingPrompts shown;
    auto w = makeMainWindow();
    EXPECT_TRUE(versionRequests().empty());
    EXPECT_TRUE(w->lbl_msg->text().isEmpty());
    EXPECT_EQ(readStationIni(IniKeys::FirstSync), QStringLiteral("1"));
    EXPECT_EQ(readStationIni(IniKeys::vAtual), versao_compacta()) << "every start writes the running version";
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(StartupVersionCheck, SameVersionOpensNothing)
{
    writeStationIni(IniKeys::verNVini, QStringLiteral("1"));
    setCurrentVersion(versao_compacta());
    // While this object lives, every opening of the version window is recorded instead of shown,
    // with its position and icon.
    RegisteredTestWindow versionWindow(QlxWindow::VersaoUpdate);
    auto w = makeMainWindow();
    const nlohmann::json sent = versionRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"].get<std::string>(),
              R"({"ID_LIC":9999,"KEY_LIC":"QWPLMN","ID_UNIDADE_ESTACAO":0,"ID_UNIDADE_DATABASE":9999,"OP_FIRST_SYNC":1,"ID_MODULO":4})")
        << "compact, in key order, with the placeholders of a station not configured";
    EXPECT_TRUE(versionRequests()[0]["headers"].dump().find("application/x-www-form-urlencoded") != std::string::npos);
    EXPECT_TRUE(versionWindow.openings.isEmpty());
    EXPECT_TRUE(w->lbl_msg->text().isEmpty());
    EXPECT_EQ(readStationIni(IniKeys::FirstSync), QStringLiteral("0")) << "a good reply clears the first-sync flag";
}

TEST_F(StartupVersionCheck, DifferentVersionNewerOrOlderReacts)
{
    writeStationIni(IniKeys::verNVini, QStringLiteral("1"));
    // Any difference reacts, whether the service's version is newer, 99000000, or older, 00000001.
    for (const char* versao : {"99000000", "00000001"}) {
        SCOPED_TRACE(versao);
        setCurrentVersion(QString::fromUtf8(versao));
        {
            RegisteredTestWindow versionWindow(QlxWindow::VersaoUpdate);
            auto w = makeMainWindow();
            ASSERT_EQ(versionWindow.openings.size(), 1);
            EXPECT_TRUE(versionWindow.openings[0].shown);
            // The version window opens 10 pixels right of and 77 pixels below the main window's
            // position.
            EXPECT_EQ(versionWindow.openings[0].position, w->pos() + QPoint(10, 77));
            EXPECT_TRUE(versionWindow.openings[0].iconSet);
        }
        // Until the version window exists the news shows on the message line.
        auto w = makeMainWindow();
        EXPECT_EQ(w->lbl_msg->text(), QStringLiteral("Há uma nova versão disponível."));
    }
}

TEST_F(StartupVersionCheck, FailuresShowOnTheMessageLineAndTheProgramGoesOn)
{
    writeStationIni(IniKeys::verNVini, QStringLiteral("1"));
    struct Case {
        nlohmann::json reply;
        const char* message;
    };
    const Case cases[] = {
        {{{"kind", "empty"}}, "Erro ao carregar informações"},
        {{{"kind", "invalid"}}, "Erro ao carregar informações (json inválido)"},
        {{{"kind", "error"}, {"id_erro", 7}, {"ds_erro", "<b>Licença</b> bloqueada"}}, "<b>Licença</b> bloqueada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The previous case's script is cleared, so each window sees only its own reply.
        standin().reset();
        standin().script(QStringLiteral("/ws/infoVersion.php"), nlohmann::json::array({c.reply}));
        RecordingPrompts shown;
        auto w = makeMainWindow();
        EXPECT_EQ(w->lbl_msg->text(), QString::fromUtf8(c.message));
        // Plain text keeps markup from the service, such as the bold tags in the third case, shown
        // as it was sent.
        EXPECT_EQ(w->lbl_msg->textFormat(), Qt::PlainText);
        EXPECT_TRUE(w->Timer1->isActive());
        // A failed check leaves the first-sync flag at 1, where a good reply clears it.
        EXPECT_EQ(readStationIni(IniKeys::FirstSync), QStringLiteral("1"));
        EXPECT_TRUE(shown.messages.isEmpty());
        EXPECT_FALSE(w->pn_First->isHidden()) << "the first-run panel is there all the same";
    }
}

TEST_F(StartupVersionCheck, UnreachableServiceIsSilent)
{
    writeStationIni(IniKeys::verNVini, QStringLiteral("1"));
    // The scripted reply closes the connection on the root path.
    standin().script(QStringLiteral("/"), {{{"kind", "close"}}}, true);
    auto w = makeMainWindow();
    // No version request is recorded and the message line stays empty, so an unreachable service
    // is not reported.
    EXPECT_TRUE(versionRequests().empty());
    EXPECT_TRUE(w->lbl_msg->text().isEmpty());
}

} // namespace
