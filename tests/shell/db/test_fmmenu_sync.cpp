#include "core/ini_keys.h"
#include "core/program_end.h"
#include "core/prompts.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "shell/fmmenu_progress.h"
#include "shell/fmmenu_sync.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/standin_fixture.h"
#include "support/sync_day_data.h"
#include "sync/sync_drive.h"
#include "ui/opener.h"
#include "ui/panel_status_bar.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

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
    std::unique_ptr<TfMMenu> loggedIn()
    {
        auto w = makeMainWindow();
        w->refresha_tela_inicial();
        return w;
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

// What the main window shows and receives while a run is under way, looked
// at each time the run lets its events through.
class DuringTheRun : public QObject {
public:
    explicit DuringTheRun(TfMMenu& w)
        : m_w(w)
    {
        m_w.installEventFilter(this);
        m_tick.setInterval(0);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            if (!sincronizacaoEmAndamento())
                return;
            const QString text = texto_progresso(m_w.feitos_sync, m_w.total_sync);
            if (progresso.isEmpty() || progresso.last() != text)
                progresso.append(text);
            m_w.update();
            if (aoPasso && m_w.passo_sync == 1) {
                aoPasso();
                aoPasso = nullptr;
            }
        });
        m_tick.start();
    }

    QStringList progresso;         // the progress texts, each change once
    int pinturas = 0;              // paint events of the window during the run
    int entradas = 0;              // the user's pointer, had it come through
    std::function<void()> aoPasso; // done once, while the first step runs

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!sincronizacaoEmAndamento())
            return false;
        if (e->type() == QEvent::Paint)
            ++pinturas;
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
            ++entradas;
        return false;
    }

private:
    TfMMenu& m_w;
    QTimer m_tick;
};

void showAndExpose(TfMMenu& w)
{
    w.show();
    for (int i = 0; i < 100 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
}

// Between two requests the window paints and the progress shows the steps
// finished of the run's steps (never 100% before the last one ran); what the
// user does waits for the end of the run.
TEST_F(MainWindowSync, TheWindowPaintsBetweenRequestsAndShowsTheStepsFinished)
{
    StandIn::instance().seed(dayDataSeed(stateDays({QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")})));
    registerSyncEngine();
    auto w = loggedIn();
    w->setMouseTracking(true);
    showAndExpose(*w);
    ASSERT_TRUE(w->windowHandle()->isExposed());
    DuringTheRun olhar(*w);

    QCursor::setPos(w->geometry().center());
    w->mnu_log_refresharClick();

    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("Atualização concluída"));
    EXPECT_EQ(olhar.progresso,
              (QStringList{QStringLiteral("Atualizando..."), QStringLiteral("Atualizando... 0%"),
                           QStringLiteral("Atualizando... 50%"), QStringLiteral("Atualizando... 100%")}));
    EXPECT_GT(olhar.pinturas, 0);
    EXPECT_EQ(olhar.entradas, 0);
}

// A termination request read during a run (TerminationSignals calls
// closeOnRequest) stops the run at the next step boundary; the window then
// closes as usual, with its backup, and no second run although syncOnQuit
// asks for one.
TEST_F(MainWindowSync, ATerminationRequestDuringARunClosesTheWindowOnceTheRunStopped)
{
    StandIn::instance().seed(dayDataSeed(
        stateDays({QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-03")})));
    const QString ran = QFileInfo(iniPath()).absolutePath() + QStringLiteral("/gbak-rodou.txt");
    const QString tool = QFileInfo(iniPath()).absolutePath() + QStringLiteral("/gbak-grava");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(ran).toUtf8());
    script.close();
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeStationIni(IniKeys::ExecPath, tool);
    writeStationIni(IniKeys::syncOnQuit, QStringLiteral("1"));
    registerSyncEngine();
    auto w = loggedIn();
    showAndExpose(*w);
    QList<bool> fimDuranteARun;
    QObject::connect(w.get(), &TfMMenu::terminateRequested,
                     [&](int) { fimDuranteARun.append(sincronizacaoEmAndamento()); });
    DuringTheRun olhar(*w);
    olhar.aoPasso = [&w] { w->closeOnRequest(); };

    w->mnu_log_refresharClick();

    EXPECT_TRUE(w->fechamentoAdiado());
    EXPECT_TRUE(fimDuranteARun.isEmpty()) << "nothing of the exit ran inside the run";
    EXPECT_EQ(StandIn::instance().requests(QStringLiteral("/ws/refreshaDia_W2L.php")).size(), 1u);
    EXPECT_EQ(planMarks(*db), QStringLiteral("100"));
    EXPECT_TRUE(latestRunLog(*db).contains(QStringLiteral("Interrompido: o programa foi encerrado.")));

    // The close waited for the run: it comes from the loop, once.
    QCoreApplication::processEvents();
    EXPECT_EQ(fimDuranteARun, QList<bool>{false});
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(ran); })) << "the backup ran after the run";
    EXPECT_EQ(StandIn::instance().requests(QStringLiteral("/ws/lstDiasRefreshar2.php")).size(), 1u)
        << "no second run at the close";
    ProgramEnd::instance().clear();
}

TEST_F(MainWindowSync, F5BringsTheDayDataAndShowsTheOutcome)
{
    StandIn::instance().seed({{"dia_linhas", {{{"tipo", "CIDADES"}, {"dt_update", "2026-03-01 09:00:00"},
                                               {"linha", json::array({9901, 26, "Cidade Nova"}).dump()}}}}});
    registerSyncEngine();
    auto w = loggedIn();
    w->mnu_log_refresharClick();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_CIDADE FROM CIDADE WHERE ID_CIDADE = 9901")), QStringLiteral("Cidade Nova"));
    EXPECT_EQ(w->StatusBar1->panelText(4), QStringLiteral("Atualização concluída"));
    // The run's start to the minute, and the same text when the window reads
    // the stored start again, as it does at start-up.
    const QString aposARodada = w->StatusBar1->panelText(7);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Dados atualizados em \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"))
                    .match(aposARodada)
                    .hasMatch())
        << aposARodada.toStdString();
    w->logaire_dispositivo();
    EXPECT_EQ(w->StatusBar1->panelText(7), aposARodada);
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
    auto w = loggedIn();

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

// The outdated-version question is a warning with its main instruction, and
// the user gets the normal pointer over it, not the run's hourglass.
TEST_F(MainWindowSync, TheOutdatedVersionQuestionIsAWarningWithoutTheHourglass)
{
    class WarningPrompts : public Prompts {
    public:
        WarningPrompts() { setPrompts(this); }
        ~WarningPrompts() override { setPrompts(nullptr); }
        void showMessage(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
        bool askYesNo(const QString&, const QString& text) override
        {
            ADD_FAILURE() << "a plain question: " << text.toStdString();
            return false;
        }
        bool askWarning(const QString& title, const QString& instruction, const QString& text) override
        {
            asked.append({title, instruction, text});
            hourglass.append(QGuiApplication::overrideCursor() != nullptr);
            return false;
        }
        QList<QStringList> asked;
        QList<bool> hourglass;
    } prompts;
    StandIn::instance().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "99000000"}}}}});
    registerSyncEngine();
    auto w = loggedIn();

    w->mnu_log_refresharClick();

    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0],
              (QStringList{QStringLiteral("ERRO AO ATUALIZAR"), QStringLiteral("Versão desatualizada"),
                           QStringLiteral("Existe uma nova versão deste sistema disponível.\rNão será possível "
                                          "sincronizar os dados até que a nova versão seja instalada.\r\rDeseja "
                                          "processar a atualização de versão agora?")}));
    EXPECT_EQ(prompts.hourglass, QList<bool>{false});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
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
