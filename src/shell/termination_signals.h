#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop logout, Ctrl+C in the terminal that started
// the program) ask the program to end in order, as its close box does. Both
// stay blocked in every thread from the start of main (core/termination_mask)
// and are read here from a signal descriptor: no handler runs, neither ours
// nor the Firebird client library's, and whichever loop runs (the main
// loop, a modal box's) emits received(), so everything the end does runs on
// the main thread, between two events. One object per process, made on the
// main thread and listening before the start's first box can show; signals
// that arrive before listen() wait, pending.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    void listen();

signals:
    void received(int signalNumber);

private:
    void readSignals();

    int m_descriptor = -1;
    QSocketNotifier* m_notifier = nullptr;
};
