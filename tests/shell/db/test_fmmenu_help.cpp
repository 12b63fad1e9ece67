/*
 * Checks that, once the sync library's windows are registered and a version row is seeded, a
 * configured station's login screen opens the about box, the update search and the update-log
 * viewer from its menus, a log menu item and two status bar panels. The opener blocks in the
 * window's modal loop, so open() starts a 20 ms timer first and reads and closes the window from
 * inside that loop. The timer skips the main window and any modal the ready predicate turns down.
 * It returns the object name of the window it accepted, or an empty string if none was accepted.
 */
#include "core/vinfo.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "sync/sync_windows.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The help menu, the log menu item and the status bar open the real version
// window, about box and update-log viewer once the sync library registered
// them, on the login screen of a configured station.
class HelpWindows : public StationWebTest {
protected:
    void SetUp() override
    {
        StationWebTest::SetUp();
        // A skipped or failed base setup leaves no station to build a window on, so the fixture
        // stops here.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSyncWindows();
        // The version table gets its row before the window exists, so the update search reads it
        // when asked.
        standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "01002010"}}}}});
        w = makeMainWindow();
    }
    void TearDown() override
    {
        // The main window is destroyed before the windows that registerSyncWindows added are
        // unregistered.
        w.reset();
        for (QlxWindow janela : {QlxWindow::VersaoUpdate, QlxWindow::Sobre, QlxWindow::LogAtualizacoes})
            unregisterWindow(janela);
        StationWebTest::TearDown();
    }

    QAction* item(const char* name) const { return w->findChild<QAction*>(QString::fromUtf8(name)); }

    // Opens a window and, once it is shown and ready, looks at it and closes
    // it as a user does; the window's object name.
    QString open(const std::function<void()>& opener, const std::function<bool(QWidget*)>& ready)
    {
        QString seen;
        // The timer starts before opener() because the opener only returns once the modal it shows
        // is closed.
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == w.get() || !ready(modal))
                return;
            seen = modal->objectName();
            watch.stop();
            // Closing the accepted modal ends its loop, so opener() returns and seen holds its
            // name.
            modal->close();
        });
        watch.start();
        opener();
        return seen;
    }

    RecordingPrompts shown;
    std::unique_ptr<TfMMenu> w;
};

TEST_F(HelpWindows, TheMenusAndTheStatusBarOpenTheRealWindows)
{
    for (const char* name : {"mnu_first_hlp_abo", "mnu_stt_hlp_abo", "mnu_hlp_abo", "mnu_hlp_atu", "mnu_log_logatu"})
        EXPECT_TRUE(item(name)->isEnabled()) << name;

    QString station;
    EXPECT_EQ(open([&] { item("mnu_stt_hlp_abo")->trigger(); },
                   [&](QWidget* m) {
                       station = m->findChild<QLabel*>(QStringLiteral("lbl_estacao"))->text();
                       return true;
                   }),
              QStringLiteral("fAbout"));
    EXPECT_EQ(station, QStringLiteral("(não informado)"));

    QString status;
    EXPECT_EQ(open([&] { item("mnu_hlp_atu")->trigger(); },
                   [&](QWidget* m) {
                       // Other modals may come up first during the update search; polling goes on
                       // until a modal with this title is up.
                       if (m->windowTitle() != QStringLiteral("PESQUISAR ATUALIZAÇÃO"))
                           return false;
                       status = m->findChild<QLabel*>(QStringLiteral("Label1"))->text();
                       return true;
                   }),
              QStringLiteral("fUpdateV"));
    EXPECT_EQ(status, QStringLiteral("Há uma nova versão disponível."));

    // Clearing the table first makes the single inserted row the only one the viewer can list.
    db->exec(QStringLiteral("DELETE FROM LOGPROC"));
    db->exec(QStringLiteral("INSERT INTO LOGPROC (DT_LOGPROC, ID_UNIDADE_ESTACAO, DS_LOGPROC) VALUES "
                            "('2026-03-01 08:15:00', 1, 'uma linha')"));
    int rows = -1;
    auto logRows = [&](QWidget* m) {
        rows = m->findChild<QListWidget*>(QStringLiteral("lb1"))->count();
        return true;
    };
    EXPECT_EQ(open([&] { item("mnu_log_logatu")->trigger(); }, logRows), QStringLiteral("fShowLog"));
    EXPECT_EQ(rows, 1);
    rows = -1;
    // Panel 7's centre x is passed as the double-click position and opens the same log viewer as
    // the menu item.
    EXPECT_EQ(open([&] { w->StatusBar1DblClick(w->StatusBar1->panelRect(7).center().x()); }, logRows),
              QStringLiteral("fShowLog"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(
        open([&] { w->StatusBar1DblClick(w->StatusBar1->panelRect(0).center().x()); }, [](QWidget*) { return true; }),
        QStringLiteral("fAbout"));
    // No message box was recorded at any point in the test.
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join(u'|').toStdString();
}

} // namespace
