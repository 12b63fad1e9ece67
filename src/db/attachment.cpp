#include "db/attachment.h"

#include "db/client.h"
#include "db/error.h"
#include "db/query.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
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

} // namespace

Attachment::~Attachment()
{
    disconnect();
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

void Attachment::connect()
{
    if (connected())
        return;
    if (m_params.host.isEmpty())
        ensureEmbeddedLockFolder();

    const QByteArray target = QFile::encodeName(connectionString());
    const QByteArray dpb = parameterBlock();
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
}

void Attachment::disconnect()
{
    if (!connected())
        return;
    const std::set<Transaction*> transactions = m_transactions;
    for (Transaction* tr : transactions)
        tr->abandon();
    Firebird::IAttachment* handle = m_handle;
    m_handle = nullptr;
    bool detached = false;
    client::quietly([&](Firebird::ThrowStatusWrapper& st) {
        handle->detach(&st);
        detached = true;
    });
    if (!detached)
        handle->release();
}

Transaction::Transaction(Attachment& db)
    : m_db(db)
{
    m_db.m_transactions.insert(this);
}

Transaction::~Transaction()
{
    abandon();
    m_db.m_transactions.erase(this);
}

void Transaction::start()
{
    if (active())
        return;
    m_db.connect();
    // Read committed with record versions: a statement sees what the other
    // transactions of this and other stations have committed; a conflicting
    // write waits a little, then fails with the server's message.
    client::call([&](Firebird::ThrowStatusWrapper& st) {
        Firebird::IXpbBuilder* tpb = client::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0);
        try {
            tpb->insertTag(&st, isc_tpb_write);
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

void Transaction::abandon()
{
    closeQueries();
    if (!active())
        return;
    Firebird::ITransaction* handle = m_handle;
    m_handle = nullptr;
    bool done = false;
    client::quietly([&](Firebird::ThrowStatusWrapper& st) {
        handle->rollback(&st);
        done = true;
    });
    if (!done)
        handle->release();
}

} // namespace fb
