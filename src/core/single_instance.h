#pragma once

#include <QString>

// One instance per workstation and user. The lock is a file lock on a file
// named after the given name and the user, in the user's runtime folder
// (XDG_RUNTIME_DIR) or else the system's temporary folder: the kernel
// releases it when the process ends, however it ends, so a crashed instance
// never blocks the next start.

// True when another process holds the lock of that name. Otherwise this
// process takes it and keeps it for its whole life, and the answer is false;
// a lock that cannot be set up at all also answers false.
bool ja_em_execucao(const QString& name);

// The lock file used for a name.
QString singleInstanceLockPath(const QString& name);

// The lock itself, for whoever needs to hold one for a scope only.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    enum class State { Held, HeldElsewhere, Unavailable };
    State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};
