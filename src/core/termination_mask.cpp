#include "core/termination_mask.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Runs in the child between fork and exec: only async-signal-safe calls.
void unblockInChild()
{
    const sigset_t set = terminationSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// NULL-terminated vector of the strings' bytes, which must outlive it.
std::vector<char*> pointersTo(std::vector<QByteArray>& strings)
{
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (QByteArray& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

sigset_t terminationSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void blockTerminationSignals()
{
    const sigset_t set = terminationSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool terminationSignalsBlocked()
{
    sigset_t current;
    sigemptyset(&current);
    ::pthread_sigmask(SIG_SETMASK, nullptr, &current);
    return sigismember(&current, SIGTERM) == 1 && sigismember(&current, SIGINT) == 1;
}

void deliverTerminationSignalsToChild(QProcess& process)
{
    process.setChildProcessModifier(unblockInChild);
}

std::optional<qint64> startDetachedProcess(const QString& program, const QStringList& arguments,
                                           const QProcessEnvironment& environment, QString* error)
{
    // QProcess::startDetached leaves out the child modifier, so the child is
    // made here; the same session and stream settings as it uses.
    std::vector<QByteArray> argStrings{QFile::encodeName(program)};
    for (const QString& a : arguments)
        argStrings.push_back(a.toLocal8Bit());
    std::vector<QByteArray> envStrings;
    for (const QString& e : environment.toStringList())
        envStrings.push_back(e.toLocal8Bit());
    std::vector<char*> argv = pointersTo(argStrings);
    std::vector<char*> envp = pointersTo(envStrings);

    posix_spawn_file_actions_t files;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    sigdelset(&mask, SIGTERM);
    sigdelset(&mask, SIGINT);
    ::posix_spawnattr_setsigmask(&attributes, &mask);
    const sigset_t defaults = terminationSignalSet();
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    const int failure = ::posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&files);
    if (failure != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(failure));
        return std::nullopt;
    }
    // The child is ours, not a grandchild as QProcess makes it: reap it when
    // it ends, so that it does not linger as a zombie while the program runs.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return static_cast<qint64>(pid);
}
