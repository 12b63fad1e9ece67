#pragma once

#include <QByteArray>
#include <QString>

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

// One attachment to a database. Disconnecting ends every transaction started
// on it without committing and closes every query that runs on them.
class Attachment {
public:
    Attachment() = default;
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    void setParams(const ConnectParams& params) { m_params = params; }
    const ConnectParams& params() const { return m_params; }

    void connect();
    void disconnect();
    bool connected() const { return m_handle != nullptr; }

    // The connection string the client library receives: "host:path" or the path alone.
    QString connectionString() const;

    // The attachment's parameter block as connect() hands it to the client
    // library: user, password, character set, dialect and the type bindings.
    QByteArray parameterBlock() const;

    Firebird::IAttachment* handle() const { return m_handle; }

private:
    friend class Transaction;
    ConnectParams m_params;
    Firebird::IAttachment* m_handle = nullptr;
    std::set<Transaction*> m_transactions;
};

// A transaction on an attachment. It starts implicitly with the first
// statement that needs it; that statement also connects a closed attachment.
class Transaction {
public:
    explicit Transaction(Attachment& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return m_handle != nullptr; }
    void start();
    void commit();   // closes the queries that run on it, as ending a transaction must
    void rollback(); // likewise

    Attachment& attachment() const { return m_db; }
    Firebird::ITransaction* ensureStarted();

private:
    friend class Attachment;
    friend class Query;
    void closeQueries();
    void abandon(); // the attachment is going: roll back quietly and forget the handle

    Attachment& m_db;
    Firebird::ITransaction* m_handle = nullptr;
    std::set<Query*> m_queries;
};

} // namespace fb
