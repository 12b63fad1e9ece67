#include "db/attachment.h"

#include "db/client.h"
#include "db/error.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <set>
#include <unistd.h>

namespace fb {
namespace {

// The attachment item that carries type bindings, isc_dpb_set_bind of
// Firebird 4. The Firebird 3 headers do not name it; a Firebird 3 engine,
// embedded or server, skips a parameter it does not know.
constexpr unsigned char kDpbSetBind = 93;

// The embedded engine keeps its lock files under FIREBIRD_LOCK (else
// /tmp/firebird, which an ordinary user may not own); give it a folder of
// the user's own when nothing chose one.
void ensureEmbeddedLockFolder()
{
    if (std::getenv("FIREBIRD_LOCK") || ::getuid() == 0)
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/firebird-") + QString::number(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(folder).constData(), 0);
}

// The descriptors this process holds, by number.
std::set<int> openDescriptors()
{
    std::set<int> fds;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                fds.insert(std::atoi(entry->d_name));
        ::closedir(dir);
    }
    return fds;
}

QByteArray descriptorTarget(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, static_cast<qsizetype>(n)) : QByteArray();
}

// The client library and the embedded engine open the database file, the
// lock files and their sockets without close-on-exec. A program started
// from here (gbak, a script, a viewer) would inherit them, and with the
// file's descriptor the engine's lock on it: after this program lets its
// attachment go it could not attach again ("Database already opened with
// engine instance, incompatible with current") for as long as that program
// lives. So every descriptor the attach opened, and any other that holds
// the database file or lies in the engine's lock folder, stays here.
void keepFromChildren(const std::set<int>& before, const QString& databasePath)
{
    const QByteArray file = QFile::encodeName(QFileInfo(databasePath).canonicalFilePath());
    QByteArray lockFolder = qgetenv("FIREBIRD_LOCK");
    if (lockFolder.isEmpty())
        lockFolder = "/tmp/firebird";
    if (!lockFolder.endsWith('/'))
        lockFolder += '/';
    for (int fd : openDescriptors()) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags < 0 || (flags & FD_CLOEXEC))
            continue;
        const QByteArray target = descriptorTarget(fd);
        if (!before.count(fd) || (!file.isEmpty() && target == file) || target.startsWith(lockFolder))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// Rolls back a transaction that is ending anyway; false when that failed.
bool rollBackQuietly(Firebird::ITransaction* handle)
{
    return client::endOrRelease(handle, [](auto* h, auto* st) { h->rollback(st); });
}

} // namespace

Attachment::~Attachment()
{
    detach();
}

QString Attachment::connectionString() const
{
    if (m_params.host.isEmpty())
        return m_params.path;
    return m_params.host + u':' + m_params.path;
}

QByteArray Attachment::parameterBlock() const
{
    QByteArray block;
    client::call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IXpbBuilder* dpb = client::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        try {
            dpb->insertString(&st, isc_dpb_user_name, m_params.user.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, m_params.password.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_lc_ctype, m_params.charset.toLatin1().constData());
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, kDpbSetBind, kFirebird3TypeBindings);
            block = QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                               static_cast<qsizetype>(dpb->getBufferLength(&st)));
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
    });
    return block;
}

void Attachment::setParams(const ConnectParams& params)
{
    m_params = params;
    if (m_connected)
        m_retarget = true;
    else
        closeHandle();
}

void Attachment::connect()
{
    if (m_connected)
        return;
    if (m_handle) {
        m_reusedUnproven = true;
    } else {
        attach();
        m_reusedUnproven = false;
    }
    m_connected = true;
}

void Attachment::attach()
{
    if (m_params.host.isEmpty())
        ensureEmbeddedLockFolder();

    const QByteArray target = QFile::encodeName(connectionString());
    const QByteArray dpb = parameterBlock();
    const std::set<int> before = openDescriptors();
    client::call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IProvider* provider = client::master()->getDispatcher();
        try {
            m_handle = provider->attachDatabase(&st, target.constData(), static_cast<unsigned>(dpb.size()),
                                                reinterpret_cast<const unsigned char*>(dpb.constData()));
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    });
    keepFromChildren(before, m_params.host.isEmpty() ? m_params.path : QString());
}

void Attachment::disconnect()
{
    if (!m_connected)
        return;
    m_connected = false;
    const bool stays = m_keepAttached && !m_retarget;
    m_retarget = false;
    bool clean = true;
    const std::set<Transaction*> transactions = m_transactions;
    for (Transaction* tr : transactions)
        clean = tr->end(stays) && clean;
    // A transaction whose rollback failed may still hold uncommitted work in
    // the attachment: only closing the attachment ends it for sure.
    if (!stays || !clean)
        closeHandle();
}

void Attachment::detach()
{
    disconnect();
    closeHandle();
}

void Attachment::closeHandle()
{
    m_reusedUnproven = false;
    if (!m_handle)
        return;
    // The server refuses to detach while transactions are open.
    const std::set<Transaction*> transactions = m_transactions;
    for (Transaction* tr : transactions) {
        tr->end(false);
        tr->dropIdle();
    }
    Firebird::IAttachment* handle = m_handle;
    m_handle = nullptr;
    client::endOrRelease(handle, [](auto* h, auto* st) { h->detach(st); });
}

void Attachment::firstUse(const std::function<void()>& work)
{
    if (!m_reusedUnproven) {
        work();
        return;
    }
    try {
        work();
    } catch (const Error&) {
        if (!m_reusedUnproven)
            throw; // a call of the work succeeded: the attachment is alive
        // Nothing has run on it in this connection, so nothing is lost by
        // starting over on a fresh attachment; the fresh one's failure is
        // the caller's.
        closeHandle();
        m_connected = false;
        connect();
        work();
    }
    m_reusedUnproven = false;
}

Transaction::Transaction(Attachment& db)
    : m_db(db)
{
    m_db.m_transactions.insert(this);
}

Transaction::~Transaction()
{
    end(false);
    dropIdle();
    m_db.m_transactions.erase(this);
}

void Transaction::start()
{
    if (active())
        return;
    m_db.connect();
    if (m_idle) {
        m_handle = m_idle;
        m_idle = nullptr;
        return;
    }
    m_db.firstUse([&] { begin(); });
}

void Transaction::begin()
{
    // Read committed with record versions: a statement sees what the other
    // transactions of this and other stations have committed; a conflicting
    // write waits a little, then fails with the server's message.
    client::call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IXpbBuilder* tpb = client::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        try {
            tpb->insertTag(&st, m_readOnly ? isc_tpb_read : isc_tpb_write);
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            tpb->insertTag(&st, isc_tpb_wait);
            tpb->insertInt(&st, isc_tpb_lock_timeout, 10);
            m_handle = m_db.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

Firebird::ITransaction* Transaction::ensureStarted()
{
    start();
    return m_handle;
}

void Transaction::closeQueries()
{
    const std::set<Query*> queries = m_queries;
    for (Query* q : queries)
        q->close();
}

void Transaction::commit()
{
    if (!active())
        return;
    closeQueries();
    client::call([&](Firebird::ThrowStatusWrapper& st) { m_handle->commit(&st); });
    m_handle = nullptr;
}

void Transaction::rollback()
{
    if (!active())
        return;
    closeQueries();
    Firebird::ITransaction* handle = m_handle;
    m_handle = nullptr;
    try {
        client::call([&](Firebird::ThrowStatusWrapper& st) { handle->rollback(&st); });
    } catch (...) {
        // The transaction is gone for us either way; its interface must not leak.
        handle->release();
        throw;
    }
}

bool Transaction::end(bool attachmentStays)
{
    closeQueries();
    if (!active())
        return true;
    Firebird::ITransaction* handle = m_handle;
    m_handle = nullptr;
    if (attachmentStays && m_readOnly) {
        m_idle = handle;
        return true;
    }
    return rollBackQuietly(handle);
}

void Transaction::dropIdle()
{
    if (!m_idle)
        return;
    Firebird::ITransaction* handle = m_idle;
    m_idle = nullptr;
    rollBackQuietly(handle);
}

} // namespace fb
