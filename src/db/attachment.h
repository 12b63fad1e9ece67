#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <set>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace fb {

// The type bindings asked of the engine. Firebird 4 and later have INT128,
// DECFLOAT and time zones, which a Firebird 3 client cannot read and this
// layer does not know; with these rules they arrive as BIGINT, DOUBLE
// PRECISION and times without a zone, as from a Firebird 3 engine.
inline constexpr char kFirebird3TypeBindings[] = "int128 to legacy;decfloat to legacy;time zone to legacy";

class Query;
class Transaction;

struct ConnectParams {
    QString host; // empty: the embedded engine opens the file itself
    QString path;
    QString user;
    QString password;
    QString charset = QStringLiteral("WIN1252");
};

// A connection to a database. Disconnecting ends every transaction started
// on it without committing and closes every query that runs on them.
//
// The connection is logical; the attachment to the database under it (which
// costs round trips to make) may outlive it. With keepAttached on, a
// disconnect leaves the attachment open and idle, and the next connect
// reuses it; detach() lets it go. A reused attachment that fails its first
// call (server restarted, network lost) is replaced once, and the call made
// again, before the failure reaches the caller.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // An idle attachment belongs to the old target and goes at once; one in
    // use goes at the disconnect.
    void setParams(const ConnectParams& params);
    const ConnectParams& params() const { return m_params; }

    void setKeepAttached(bool keep) { m_keepAttached = keep; }

    void connect();
    void disconnect();
    void detach(); // disconnects and closes the attachment itself

    bool connected() const { return m_connected; }
    bool attached() const { return m_handle != nullptr; }

    // The connection string the client library receives: "host:path" or the path alone.
    QString connectionString() const;

    // The attachment's parameter block as connect() hands it to the client
    // library: user, password, character set, dialect and the type bindings.
    QByteArray parameterBlock() const;

    Firebird::IAttachment* handle() const { return m_connected ? m_handle : nullptr; }

private:
    friend class Transaction;
    friend class Query;
    void attach();
    void closeHandle();
    // Runs the first calls of a connection. When they fail on a reused
    // attachment, it is replaced by a fresh one and they run once more.
    void firstUse(const std::function<void()>& work);

    ConnectParams m_params;
    Firebird::IAttachment* m_handle = nullptr;
    bool m_connected = false;
    bool m_keepAttached = false;
    bool m_reusedUnproven = false; // reused, and no call has succeeded on it yet
    bool m_retarget = false;       // the params changed while connected
    std::set<Transaction*> m_transactions;
};

// A transaction on an attachment. It starts implicitly with the first
// statement that needs it; that statement also connects a closed attachment.
//
// A read-only transaction ended by a disconnect that keeps the attachment is
// kept with it, idle, and the next start takes it up again: it holds no
// changes and no locks, and reading committed data it sees what a new one
// would, without the round trips of starting and ending one.
class Transaction {
public:
    explicit Transaction(Attachment& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return m_handle != nullptr; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; } // from the next start on
    void start();
    void commit();   // closes the queries that run on it, as ending a transaction must
    void rollback(); // likewise

    Attachment& attachment() const { return m_db; }
    Firebird::ITransaction* ensureStarted();

private:
    friend class Attachment;
    friend class Query;
    void begin();
    void closeQueries();
    // The connection is ending: close the queries and roll back quietly, or
    // keep a read-only transaction idle when the attachment stays. False
    // when a rollback failed, so the transaction may live on in the attachment.
    bool end(bool attachmentStays);
    void dropIdle(); // the attachment is going: so is the idle transaction

    Attachment& m_db;
    Firebird::ITransaction* m_handle = nullptr;
    Firebird::ITransaction* m_idle = nullptr;
    bool m_readOnly = false;
    std::set<Query*> m_queries;
};

} // namespace fb
