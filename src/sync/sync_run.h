#pragma once

#include "web/info_estacao.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// One pending step of the work list SYNC_PATH, as the drive loop runs it.
struct dados_dayarrd {
    QString DT_MOVIMENTO; // "yyyy-mm-dd"
    QString HR_FROM;      // "yyyy-mm-dd hh:nn:ss"
    QString HR_TO;        // "yyyy-mm-dd hh:nn:ss"
    int ID_SYNC_PATH = 0;
    int OP_SENTIDO = 0; // 0 upload, 1 download
    int NR_PASSADA = 0;
};

inline constexpr int kSyncCounters = 25;

// The state of one synchronisation run, cleared when the next one starts.
struct SyncRun {
    QList<dados_dayarrd> passos_sync;
    QDateTime dt_inicio_sync;
    bool falhou_sync = false;
    bool atualizar_versao = false;
    bool retomada = false; // the steps come from an earlier plan, not from a planning of this run
    datainfo info;
    // Lines joined by a carriage return alone, as the log viewer shows them.
    QString log_sync;
    QString dt_per_max;
    std::array<int, kSyncCounters> contadores_sync{};

    void appendLine(const QString& line) { log_sync += QLatin1Char('\r') + line; }
    void fail(const QString& line)
    {
        falhou_sync = true;
        appendLine(line);
    }
};

// What a run needs from the window that started it: the progress in the
// status bar, the outdated-version question, the pause between steps. The
// engine itself knows no window.
class SyncHost {
public:
    virtual ~SyncHost() = default;
    // "Atualizando..." before anything else.
    virtual void runStarting() {}
    // The steps are about to run; the progress panel replaces the text panel.
    virtual void stepsStarting(int total) { (void)total; }
    // Step number passo (from 1) is about to run.
    virtual void stepStarting(int passo) { (void)passo; }
    // Step number passo has run (with success or not).
    virtual void stepFinished(int passo) { (void)passo; }
    // Asked before every step: true ends the run there (failed, its steps
    // left pending, as a kill would leave them) because the program is ending.
    virtual bool stopRequested() { return false; }
    // The run is over; inicio is its start.
    virtual void runFinished(bool ok, const QDateTime& inicio)
    {
        (void)ok;
        (void)inicio;
    }
    // The service refused the program's version: true when the user chose to
    // update now.
    virtual bool askUpdateVersion();
    // The pause after each executed step.
    virtual void pauseAfterStep();
};

// The counter lines of the summary, in counter order.
struct CounterText {
    const char* plural;
    const char* singular;
};
extern const std::array<CounterText, kSyncCounters> kCounterTexts;
