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
    case isc_no_dup:
    case isc_unique_key_violation:
        return true;
    default:
        return false;
    }
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

} // namespace fb
