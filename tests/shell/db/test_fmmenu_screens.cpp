/*
 * Drives the main window through its login screen and through leaving the program, against a
 * station with its own ini and database. The LoginScreen tests fire the start-up focus and refresh
 * timers themselves with fireTimer and then check panels, status bar texts, menu states, centring
 * and geometry kept in the station ini. The Exit fixture writes a script whose path the tests put
 * in ExecPath. Through the window's terminateRequested code, the sync runner count and that
 * script's output file, the Exit tests check that only a logged-in exit runs a backup, that a bad
 * setting or a failing window still lets the user out, and that gbak itself produces a backup.
 */
#include "core/timings.h"
#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/opener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The main window's start-up timers are checked and fired by the tests.
class LoginScreen : public StationTest {
protected:
    const TimersFiredByTheTest firedByTheTest{&Timings::startFocusMs, &Timings::startRefreshMs};
};

TEST_F(LoginScreen, ShowsTheLoginPanelMenuAndStationPanels)
{
    // Panel 2 joins the station code to this name with a dash.
    writeStationIni(IniKeys::NM_ESTACAO, QStringLiteral("BALANÇA"));
    auto w = makeMainWindow();
    EXPECT_TRUE(shownIn(w->pn_Signin));
    EXPECT_TRUE(w->pn_Signin->isEnabled());
    EXPECT_FALSE(shownIn(w->pn_First));
    EXPECT_TRUE(shownIn(w->mnu_start));
    EXPECT_FALSE(shownIn(w->mnu_first));
    EXPECT_FALSE(shownIn(w->mnu_logado));
    EXPECT_FALSE(shownIn(w->pn_tb_top_right));
    EXPECT_FALSE(shownIn(w->pn_lastmovs));
    EXPECT_EQ(w->StatusBar1->panelText(1), QStringLiteral("Pátio Demo Campinas"));
    EXPECT_EQ(w->StatusBar1->panelText(2), QStringLiteral("00001-BALANÇA"));
    EXPECT_EQ(w->StatusBar1->panelText(3), QString());
    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("F5 - Atualizar dados"));
    EXPECT_EQ(w->StatusBar1->panelText(7), QStringLiteral("Sem atualizações"));
    for (int panel : {1, 2, 7})
        EXPECT_EQ(w->StatusBar1->panelWidth(panel), w->StatusBar1->textWidth(w->StatusBar1->panelText(panel)) + 18);
    EXPECT_EQ(id_usuario_logado, 0);

    // The e-mail edit gets the focus 600 ms after the panel appears.
    EXPECT_TRUE(w->tmr_focaire->isActive());
    // The interval comes from the timings settings, not a literal, so the check holds whatever
    // value they give.
    EXPECT_EQ(w->tmr_focaire->interval(), timings().startFocusMs);
    fireTimer(w->tmr_focaire);
    EXPECT_EQ(w->focusWidget(), w->ed_DS_EMAIL);
    EXPECT_FALSE(w->tmr_focaire->isActive());
    EXPECT_FALSE(w->tmr_refreshaire->isActive());

    // The login panel is centred in the window.
    const int left = static_cast<int>(std::nearbyint((w->width() - 20) / 2.0))
        - static_cast<int>(std::nearbyint(w->pn_Signin->width() / 2.0));
    EXPECT_EQ(w->pn_Signin->x(), left);

    // Firebird's UPDATE OR INSERT … MATCHING keeps a single row for this parameter, and after the
    // refresh panel 7 shows the stored time cut to minutes.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES "
                            "('pDT_LAST_UPDT_PROCSE', '01/03/2024 10:00:00') MATCHING (ID_PARAMETRO)"));
    w->refresha_tela_inicial();
    EXPECT_EQ(w->StatusBar1->panelText(7), QStringLiteral("Dados atualizados em 01/03/2024 10:00"));

    // The window remembers Ctrl from the key-down until the matching key-up.
    w->FormKeyDown(Qt::Key_Control);
    EXPECT_TRUE(w->ctrlHeld());
    w->FormKeyUp(Qt::Key_Control);
    EXPECT_FALSE(w->ctrlHeld());
}

TEST_F(LoginScreen, SyncOnStartShowsTheLoginOnlyAfterTheRun)
{
    writeStationIni(IniKeys::syncOnStart, QStringLiteral("1"));
    int runs = 0;
    // It starts true, so it only ends false if the runner ran and saw the login panel hidden.
    bool loginShownDuringRun = true;
    setSyncRunner([&](TfMMenu& owner) {
        ++runs;
        loginShownDuringRun = shownIn(owner.pn_Signin);
        // A false outcome leads to the failure text in lbl_msg, checked after the timer fires.
        return SyncOutcome{false, false}; // whatever the outcome
    });
    auto w = makeMainWindow();
    EXPECT_FALSE(shownIn(w->pn_Signin));
    // With syncOnStart the constructor arms a single-shot refresh timer instead of showing the
    // login panel.
    EXPECT_TRUE(w->tmr_refreshaire->isActive());
    EXPECT_EQ(w->tmr_refreshaire->interval(), timings().startRefreshMs);
    EXPECT_TRUE(w->tmr_refreshaire->isSingleShot());
    EXPECT_EQ(runs, 0);

    fireTimer(w->tmr_refreshaire);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(loginShownDuringRun);
    EXPECT_TRUE(shownIn(w->pn_Signin));
    EXPECT_FALSE(w->tmr_refreshaire->isActive());
    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("F5 - Atualizar dados"));
    EXPECT_EQ(w->lbl_msg->text(), QStringLiteral("HOUVE FALHA NA ATUALIZAÇÃO"));
    EXPECT_TRUE(w->tmr_focaire->isActive());
    setSyncRunner(nullptr);
}

TEST_F(LoginScreen, MenusPerStateAndWhatWaitsForOtherWindows)
{
    auto w = makeMainWindow();
    auto item = [&](const char* name) { return w->findChild<QAction*>(QString::fromUtf8(name)); };
    // On the login screen, leaving, password recovery and refresh are available, while the items
    // that need a logged user or a registered window are not.
    for (const char* name : {"mnu_first_getOut", "mnu_stt_getOut", "mnu_log_getOut", "mnu_stt_recuperarsenha",
                             "mnu_log_refreshar"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    for (const char* name : {"mnu_cad_cli", "mnu_cad_vei", "mnu_cad_serv", "mnu_cad_classcargs", "mnu_show_ut",
                             "mnu_tools_rep", "mnu_log_novaentrada", "mnu_hlp_abo", "mnu_hlp_atu", "mnu_log_logatu"})
        EXPECT_FALSE(item(name)->isEnabled()) << name;
    EXPECT_FALSE(item("mnu_file_logout")->isVisible());
    EXPECT_FALSE(item("mnu_file_logout")->isEnabled());
    EXPECT_EQ(item("mnu_log_getOut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(item("mnu_log_refreshar")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(item("mnu_stt_recuperarsenha")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_EQ(item("mnu_cad_cli")->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_C));
    EXPECT_FALSE(w->btn_clientes->isEnabled());
    EXPECT_FALSE(w->btn_novaentrada->isEnabled());

    // Registering the about and log windows and refreshing makes their items and status bar panels
    // usable.
    RegisteredTestWindow about(QlxWindow::Sobre);
    RegisteredTestWindow log(QlxWindow::LogAtualizacoes);
    w->refresha_tela_inicial();
    EXPECT_TRUE(item("mnu_stt_hlp_abo")->isEnabled());
    w->StatusBar1DblClick(w->StatusBar1->panelRect(0).center().x());
    ASSERT_EQ(about.openings.size(), 1);
    // The about window opens 120 pixels below the main window's top, with an icon set.
    EXPECT_EQ(about.openings[0].position.y(), w->y() + 120);
    EXPECT_TRUE(about.openings[0].iconSet);
    w->StatusBar1DblClick(w->StatusBar1->panelRect(7).center().x());
    EXPECT_EQ(log.openings.size(), 1);
    w->StatusBar1DblClick(w->StatusBar1->panelRect(3).center().x() + 0);
    EXPECT_TRUE(w->lbl_msg->text().isEmpty()) << "the user's panel does nothing before a login";
}

TEST_F(LoginScreen, GeometryIsSavedAndRestored)
{
    writeStationIni(IniKeys::MainForm_Top, QStringLiteral("40"));
    writeStationIni(IniKeys::MainForm_Left, QStringLiteral("30"));
    writeStationIni(IniKeys::MainForm_Height, QStringLiteral("700"));
    {
        auto w = makeMainWindow();
        EXPECT_EQ(w->pos(), QPoint(30, 40));
        EXPECT_EQ(w->height(), 700);
        // No width was written, so the window takes a default no smaller than its minimum.
        EXPECT_GE(w->width(), 971) << "a missing width takes its default, never below the minimum";
        w->move(120, 80);
        w->resize(1111, 666);
    }
    EXPECT_EQ(readStationIni(IniKeys::MainForm_Top), QStringLiteral("80"));
    EXPECT_EQ(readStationIni(IniKeys::MainForm_Left), QStringLiteral("120"));
    EXPECT_EQ(readStationIni(IniKeys::MainForm_Width), QStringLiteral("1111"));
    EXPECT_EQ(readStationIni(IniKeys::MainForm_Height), QStringLiteral("666"));
    auto again = makeMainWindow();
    EXPECT_EQ(again->geometry().size(), QSize(1111, 666));
    EXPECT_EQ(again->pos(), QPoint(120, 80));
}

// Leaving the program: a backup only for a logged user.
class Exit : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // A skipped or failed base setup leaves no ini folder to put the script in.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A backup tool that only notes that it ran, and how.
        tool = QFileInfo(iniPath()).absolutePath() + QStringLiteral("/gbak-grava");
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes each argument on its own line to a temporary file and renames it, so
        // ranFile appears only when complete.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(ranFile()).toUtf8());
        script.close();
        // Owner-only read, write and execute, so the window can launch the script.
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        setSyncRunner(nullptr);
        id_usuario_logado = 0;
        StationTest::TearDown();
    }

    QString ranFile() const { return QFileInfo(iniPath()).absolutePath() + QStringLiteral("/gbak-rodou.txt"); }
    QString bak() const { return QFileInfo(iniPath()).absolutePath() + QStringLiteral("/bak"); }
    bool toolRan()
    {
        // True once the script's output file exists within waitUntil's wait.
        return waitUntil([this] { return QFile::exists(ranFile()); });
    }

    std::unique_ptr<TfMMenu> loggedWindow()
    {
        auto w = makeMainWindow();
        // The logged user id and screen state are globals set before the refresh, so the window
        // draws the logged-in screen; TearDown zeroes the user id.
        id_usuario_logado = 1;
        estado_tela = 2;
        w->refresha_tela_inicial();
        return w;
    }

    QString tool;
};

TEST_F(Exit, FromTheLoginOrFirstRunScreenNoBackupAndNoSynchronisation)
{
    int runs = 0;
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{};
    });
    writeStationIni(IniKeys::syncOnQuit, QStringLiteral("1"));
    // State 1 is the login screen and state 0 the first-run screen; syncOnQuit is set, yet neither
    // exit path calls the runner.
    for (int state : {1, 0}) {
        SCOPED_TRACE(state);
        auto w = makeMainWindow();
        estado_tela = state;
        QList<int> codes;
        QObject::connect(w.get(), &TfMMenu::terminateRequested, [&](int code) { codes.append(code); });
        w->findChild<QAction*>(QStringLiteral("mnu_stt_getOut"))->trigger();
        EXPECT_EQ(codes, QList<int>{0});
        EXPECT_TRUE(w->close());
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(readStationIni(IniKeys::ExecPath).isEmpty()) << "the backup never ran";
    EXPECT_FALSE(QDir(bak()).exists());
}

TEST_F(Exit, LoggedUserLeavesWithABackupAndCodeZero)
{
    writeStationIni(IniKeys::ExecPath, tool);
    writeStationIni(IniKeys::syncOnQuit, QStringLiteral("1"));
    int runs = 0;
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{};
    });
    auto w = loggedWindow();
    QList<int> codes;
    QObject::connect(w.get(), &TfMMenu::terminateRequested, [&](int code) { codes.append(code); });
    w->findChild<QAction*>(QStringLiteral("mnu_log_getOut"))->trigger();
    // With syncOnQuit set, the logged-in exit calls the runner before the backup.
    EXPECT_EQ(runs, 1) << "syncOnQuit runs a synchronisation first";
    EXPECT_EQ(codes, QList<int>{0});
    ASSERT_TRUE(toolRan());
    // No keep count was set, so after the exit the ini holds 10.
    EXPECT_EQ(readStationIni(IniKeys::NumBakKeep), QStringLiteral("10"));
    EXPECT_TRUE(QDir(bak()).exists());
    EXPECT_FALSE(tdm->Conn.connected());
    // The connection is both closed and detached before the script runs.
    EXPECT_FALSE(tdm->Conn.attached()) << "the backup tool must find the database file free";
    EXPECT_TRUE(w->close()) << "the window lets itself be closed once the exit was asked";
}

TEST_F(Exit, CloseBoxOfALoggedUserBacksUpAndAnUnusableSettingNeverTrapsTheUser)
{
    writeStationIni(IniKeys::ExecPath, tool);
    // A keep count that is not a number shows one error naming it and skips the backup, while the
    // exit code is still 0 and the window still closes.
    writeStationIni(IniKeys::NumBakKeep, QStringLiteral("dez"));
    RecordingPrompts shown;
    auto w = loggedWindow();
    QList<int> codes;
    QObject::connect(w.get(), &TfMMenu::terminateRequested, [&](int code) { codes.append(code); });
    EXPECT_TRUE(w->close());
    EXPECT_EQ(codes, QList<int>{0});
    ASSERT_EQ(shown.errors.size(), 1);
    EXPECT_TRUE(shown.errors[0].contains(QStringLiteral("dez")));
    EXPECT_FALSE(QFile::exists(ranFile()));

    // With a usable count, a new logged window's close box runs the script.
    writeStationIni(IniKeys::NumBakKeep, QStringLiteral("10"));
    auto second = loggedWindow();
    EXPECT_TRUE(second->close());
    EXPECT_TRUE(toolRan());
}

// A failure raised where an event enters the window (the close box, the
// start-up synchronisation's timer, F5) is shown in the error box, and what
// the event must still do is done. The failure here comes after the run:
// the run asks for the version window, which cannot be made.
TEST_F(Exit, FailuresInsideEventHandlersAreShownAndTheWorkGoesOn)
{
    writeStationIni(IniKeys::ExecPath, tool);
    writeStationIni(IniKeys::syncOnQuit, QStringLiteral("1"));
    // The runner's {true, true} outcome makes the window ask for the version window, which fails
    // with this message on each of the three event paths.
    FailingTestWindow versionWindow(QlxWindow::VersaoUpdate, "janela de versão indisponível");
    int runs = 0;
    setSyncRunner([&](TfMMenu&) {
        ++runs;
        return SyncOutcome{true, true};
    });

    {
        SCOPED_TRACE("F5 pressed on the yard");
        RecordingPrompts shown;
        auto w = loggedWindow();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), kEventCapMs));
        QTest::keyClick(w.get(), Qt::Key_F5);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(shown.errors, QStringList{QStringLiteral("janela de versão indisponível")});
    }
    {
        SCOPED_TRACE("start-up synchronisation");
        writeStationIni(IniKeys::syncOnStart, QStringLiteral("1"));
        RecordingPrompts shown;
        auto w = makeMainWindow();
        fireTimer(w->tmr_refreshaire);
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(shown.errors, QStringList{QStringLiteral("janela de versão indisponível")});
        EXPECT_TRUE(shownIn(w->pn_Signin)) << "the login panel comes whatever the run's outcome";
        // Reset so the logged windows below do not start a synchronisation when built.
        writeStationIni(IniKeys::syncOnStart, QStringLiteral("0"));
    }
    {
        SCOPED_TRACE("close box with syncOnQuit");
        RecordingPrompts shown;
        auto w = loggedWindow();
        QList<int> codes;
        QObject::connect(w.get(), &TfMMenu::terminateRequested, [&](int code) { codes.append(code); });
        // The close must neither throw nor refuse, even though the version window fails during the
        // sync run.
        EXPECT_NO_THROW(EXPECT_TRUE(w->close()));
        EXPECT_EQ(runs, 3);
        EXPECT_EQ(shown.errors, QStringList{QStringLiteral("janela de versão indisponível")});
        EXPECT_EQ(codes, QList<int>{0});
        EXPECT_TRUE(toolRan()) << "the backup runs all the same";
    }
}

TEST_F(Exit, FirebirdsOwnToolBacksTheDatabaseUp)
{
    // Skips when gbak is not at this path.
    if (!QFile::exists(QStringLiteral("/usr/bin/gbak")))
        GTEST_SKIP() << "gbak is not installed";
    auto w = loggedWindow();
    w->mnu_log_getOutClick();
    // gbak runs on its own; wait (bounded) for the end of its log.
    QByteArray text;
    // Polls for up to 600 × 100 ms, reading the log only while exactly one log file exists, until
    // its closing line appears.
    for (int i = 0; i < 600 && !text.contains("committing, and finishing"); ++i) {
        QThread::msleep(100);
        const QStringList logs = QDir(bak()).entryList({QStringLiteral("log_*.txt")}, QDir::Files);
        QFile log(QDir(bak()).filePath(logs.value(0)));
        if (logs.size() == 1 && log.open(QIODevice::ReadOnly))
            text = log.readAll();
    }
    EXPECT_TRUE(text.contains("committing, and finishing")) << text.right(400).toStdString();
    // Exactly one backup file is expected, and it must not be empty.
    const QStringList backups = QDir(bak()).entryList({QStringLiteral("VORTDB_*.fbk")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_GT(QFileInfo(QDir(bak()).filePath(backups[0])).size(), 0);
}

} // namespace
