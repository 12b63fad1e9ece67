#include "shell/termination_signals.h"

#include "core/termination_mask.h"
#include "db/signal_shutdown.h"

#include <QSocketNotifier>

#include <sys/signalfd.h>
#include <unistd.h>

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // main blocked them before any thread existed; a second time costs
    // nothing and keeps a program that forgot it from losing the signals
    // of this thread.
    blockTerminationSignals();
    // Should a signal reach the client library after all (a thread of a
    // library that unblocks it), it must not shut the attachments down.
    fb::keepAttachmentsOnSignals();

    const sigset_t set = terminationSignalSet();
    m_descriptor = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_descriptor < 0)
        return;
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this);
    m_notifier->setEnabled(false);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
}

TerminationSignals::~TerminationSignals()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void TerminationSignals::listen()
{
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void TerminationSignals::readSignals()
{
    signalfd_siginfo info{};
    while (::read(m_descriptor, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit received(static_cast<int>(info.ssi_signo));
}
