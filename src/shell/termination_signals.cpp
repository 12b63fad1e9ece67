#include "shell/termination_signals.h"

#include "db/signal_shutdown.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> g_writeEnd{-1};
int g_readEnd = -1;

// Only what is safe inside a signal handler: one write into a non-blocking
// pipe, errno kept for the code the signal interrupted.
void onSignal(int signalNumber)
{
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_readEnd = fds[0];
    g_writeEnd.store(fds[1]);

    // The client library answers these signals by shutting every attachment
    // down; the program ends them itself, in order.
    fb::keepAttachmentsOnSignals();

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals()
{
    // A handler already running may still hold the write end: the pipe stays
    // open until the process ends (closing either end could make that write
    // reach another file or raise SIGPIPE); later signals write nowhere.
    g_writeEnd.store(-1);
    delete m_notifier;
    m_notifier = nullptr;
}

void TerminationSignals::listen()
{
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t n = 0;
    while ((n = ::read(g_readEnd, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[i]);
}
