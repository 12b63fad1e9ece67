#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failure of the database layer. what() carries the server's own message
// (UTF-8); gdsCode() the first error code of the status vector, 0 for
// failures detected by this layer itself.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, long gdsCode = 0);
    QString message() const;
    long gdsCode() const { return m_gdsCode; }
    // Whether another transaction's work caused the failure: a lock or
    // update conflict, a deadlock, or a unique key that another transaction
    // stored first. The same work may succeed once that transaction has ended.
    bool isConcurrencyConflict() const;
    // A write refused by a primary key, unique constraint or unique index.
    bool isDuplicateKey() const;

private:
    long m_gdsCode;
};

} // namespace fb
