#include "db/error.h"

#include <ibase.h>

namespace fb {

Error::Error(const QString& message, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_gdsCode(gdsCode)
{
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
