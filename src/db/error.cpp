/*
 * Builds the layer's error from a message and the first status code, and sorts that code into
 * classes: four lock, deadlock and update conflicts count as concurrency conflicts, and so does
 * any duplicate-key code through isDuplicateKey().
 */
#include "db/error.h"

#include <ibase.h>

namespace fb {

Error::Error(const QString& message, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_gdsCode(gdsCode)
{
}

bool Error::isConcurrencyConflict() const
{
    switch (m_gdsCode) {
    case isc_deadlock:
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_update_conflict:
        return true;
    default:
        return isDuplicateKey();
    }
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

bool Error::isDuplicateKey() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

} // namespace fb
