/*
 * Builds a per-user lock file path, takes an exclusive non-blocking flock on it, and sorts the
 * outcome into held here, held by another process, or not possible. ja_em_execucao keeps a lock it
 * got open in a static for the rest of the process and discards one it did not get.
 */
#include "core/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString singleInstanceLockPath(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    // The user id in the name keeps users apart in a shared folder: name "app" for uid 1000 gives
    // "app-1000.lock".
    return QDir(folder).filePath(QStringLiteral("%1-%2.lock").arg(name).arg(::getuid()));
}

SingleInstanceLock::SingleInstanceLock(const QString& name)
{
    const QByteArray path = QFile::encodeName(singleInstanceLockPath(name));
    // No symbolic link is followed: the temporary folder is shared by all users.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Held;
        return;
    }
    // Only EWOULDBLOCK means another process holds it; any other error leaves Unavailable, which
    // ja_em_execucao answers with false.
    m_state = (errno == EWOULDBLOCK) ? State::HeldElsewhere : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ja_em_execucao(const QString& name)
{
    // Kept until the process ends; the kernel lets it go then.
    static SingleInstanceLock* held = nullptr;
    auto* lock = new SingleInstanceLock(name);
    if (lock->state() == SingleInstanceLock::State::Held) {
        delete held;
        held = lock;
        return false;
    }
    const bool elsewhere = lock->state() == SingleInstanceLock::State::HeldElsewhere;
    delete lock;
    return elsewhere;
}
