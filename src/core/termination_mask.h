#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <optional>

class QProcess;

// SIGTERM and SIGINT stay blocked in every thread of the program, which
// reads them itself (shell/termination_signals). Blocked, they never reach
// the handlers the Firebird client library installs for them: a handler run
// while the embedded engine holds an attachment could leave the engine hung
// in the detach at the end. A blocked signal stays blocked across exec, so
// every program started from here (gbak, the workbook script) gets them
// back as usual: a logout must still end it.

// SIGTERM and SIGINT.
sigset_t terminationSignalSet();

// Blocks both signals in the calling thread; threads it starts afterwards
// inherit that. Called first thing in main, before any other thread exists.
void blockTerminationSignals();

// True when both signals are blocked in the calling thread.
bool terminationSignalsBlocked();

// The child of process.start() has both signals unblocked before its exec.
void deliverTerminationSignalsToChild(QProcess& process);

// A program started on its own (in its own session, standard streams on the
// null device, not waited for by the caller), as QProcess::startDetached
// starts it, but with both signals unblocked. The program is searched for in
// PATH when it has no slash. Its pid; on failure, none and the reason in error.
std::optional<qint64> startDetachedProcess(const QString& program, const QStringList& arguments,
                                           const QProcessEnvironment& environment, QString* error);
