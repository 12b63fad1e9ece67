#pragma once

#include "db/value.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace fb {

class Attachment;
class Transaction;

// A parameter of the current statement, bound by name.
class Param {
public:
    void setInteger(qint64 v) { m_value = v; }
    void setDouble(double v) { m_value = v; }
    void setText(const QString& v) { m_value = v; }
    void setDate(const QDate& v) { m_value = v.isValid() ? Value(v) : Value(); }
    void setTime(const QTime& v) { m_value = v.isValid() ? Value(v) : Value(); }
    void setDateTime(const QDateTime& v) { m_value = v.isValid() ? Value(v) : Value(); }
    void setBlob(const QByteArray& v) { m_value = v; }
    void setNull() { m_value = std::monostate{}; }
    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// A statement object that keeps one statement at a time: set its text, bind
// its named parameters, then open it (rows) or execute it. Running it starts
// its transaction and, when the attachment is closed, connects it first.
// INSERT/UPDATE OR INSERT ... RETURNING gives its one row through the fields.
class Query {
public:
    Query(Attachment& db, Transaction& tr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void close();
    void setSql(const QString& sql); // closes the query and forgets the old parameters

    // With keepPrepared on, the statement stays prepared from one run to the
    // next while its text stays the same (setSql with the same text forgets
    // the parameters only), until the transaction ends or the query closes:
    // for a statement run many times in one transaction.
    void setKeepPrepared(bool keep) { m_keepPrepared = keep; }
    const QString& sql() const { return m_sql; }

    Param& paramByName(const QString& name);

    void open();
    void execSql();

    // The engine's plan for the current statement, prepared and not run, as
    // isql shows it ("PLAN JOIN (M ORDER ...)", one line per plan).
    QString plan();

    bool isOpen() const { return m_open; }
    bool eof() const { return !m_open || m_eof; }
    void next();

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const Field& field(int index) const;
    const Field& fieldByName(const QString& name) const;
    bool hasField(const QString& name) const;

    // Rows changed by the last statement that was executed. A server answers
    // this in a round trip of its own, so the count is asked for here, not by
    // every execution; ask it while the statement is still prepared (before
    // the query closes, takes another text or its transaction ends).
    qint64 rowsAffected() const;

    Transaction& transaction() const { return m_tr; }

private:
    friend class Transaction;
    void run(bool wantRows);
    void fetch();
    void closeCursor();

    Attachment& m_db;
    Transaction& m_tr;
    QString m_sql;
    QStringList m_positionNames;
    std::map<QString, Param> m_params;

    Firebird::IStatement* m_statement = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    Firebird::IMessageMetadata* m_outMeta = nullptr;
    std::vector<unsigned char> m_outBuffer;
    std::vector<Field> m_fields;
    bool m_open = false;
    bool m_eof = true;
    bool m_keepPrepared = false;
    // The count of the last execution: asked of the engine on the first
    // rowsAffected() (pending until then), lost when the statement is freed
    // before anyone asked.
    enum class Count { Known, Pending, Lost };
    mutable Count m_count = Count::Known;
    mutable qint64 m_rowsAffected = 0;
};

} // namespace fb
