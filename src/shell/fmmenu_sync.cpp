#include "shell/fmmenu_sync.h"

#include "core/timings.h"
#include "core/u_dm.h"
#include "shell/fmmenu_panels.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "sync/sync_drive.h"
#include "ui/panel_status_bar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// The status bar of the main window as a run's progress.
class MenuSyncHost : public SyncHost {
public:
    explicit MenuSyncHost(TfMMenu& menu)
        : m_menu(menu)
    {
    }

    void runStarting() override
    {
        // The reset of an earlier run's outcome must not replace this text.
        m_menu.Timer1_sb_pn4_rst->stop();
        bar().setPanelText(pnSync, QStringLiteral("Atualizando..."));
        bar().setPanelText(pnOffline, QString());
        mostra();
    }

    void stepsStarting(int total) override
    {
        bar().setPanelWidth(pnSync, 0);
        bar().setPanelWidth(pnProgresso, 180);
        m_menu.passo_sync = 0;
        m_menu.feitos_sync = 0;
        m_menu.total_sync = total;
        mostra();
    }

    void stepStarting(int passo) override
    {
        m_menu.passo_sync = passo;
        mostra();
    }

    void stepFinished(int passo) override
    {
        m_menu.feitos_sync = passo;
        mostra();
    }

    bool stopRequested() override { return m_menu.fechamentoAdiado(); }

    // The pause between two steps keeps the window painting and lets a
    // termination request be read; what the user types or clicks waits for
    // the end of the run, which blocks the window.
    void pauseAfterStep() override
    {
        QEventLoop pausa;
        QTimer::singleShot(timings().syncStepPauseMs, &pausa, &QEventLoop::quit);
        pausa.exec(QEventLoop::ExcludeUserInputEvents);
    }

    void runFinished(bool ok, const QDateTime& inicio) override
    {
        bar().setPanelWidth(pnProgresso, 0);
        bar().setPanelWidth(pnSync, 180);
        if (ok) {
            bar().setPanelText(pnSync, QStringLiteral("Atualização concluída"));
            bar().setPanelText(pnAtualizacao, dadosAtualizadosEm(inicio));
            m_menu.Timer1_sb_pn4_rst->stop();
            m_menu.Timer1_sb_pn4_rst->start();
        } else {
            bar().setPanelText(pnSync, QString::fromUtf8(kF5Text));
            bar().setPanelText(pnAtualizacao, QStringLiteral("FALHA AO ATUALIZAR"));
        }
        bar().fitPanelToText(pnAtualizacao, kPanelMargin);
        bar().repaint();
    }

private:
    PanelStatusBar& bar() { return *m_menu.StatusBar1; }

    // Paints the status bar now, and the rest of the window with what else
    // is waiting, except the user's input: the request that follows blocks.
    void mostra()
    {
        bar().repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    TfMMenu& m_menu;
};

} // namespace

void registerSyncEngine()
{
    setSyncRunner([](TfMMenu& owner) {
        MenuSyncHost host(owner);
        const SyncResult result = runSynchronisation(*dm, host);
        return SyncOutcome{result.ok, result.atualizarVersao};
    });
}
