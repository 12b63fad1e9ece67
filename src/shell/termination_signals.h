#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop logout, Ctrl+C in the terminal that started
// the program) ask the program to end in order, as its close box does. The
// signal handler itself only writes the signal's number into a pipe; the
// main loop reads the pipe and emits received(), so everything the end does
// runs on the main thread, between two events. One object per process: made
// before the first database attachment (the client library then keeps our
// handler in its own chain) and listening once the main window exists;
// signals that arrive before listen() wait in the pipe.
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
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
