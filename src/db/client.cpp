#include "db/client.h"

#include "db/error.h"
#include "db/win1252.h"

#include <QString>

#include <cstring>

namespace fb::client {

Firebird::IMaster* master()
{
    static Firebird::IMaster* const instance = Firebird::fb_get_master_interface();
    return instance;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

namespace {

// The texts the engine quotes in a message (values, object names, an
// exception's own words) come in the connection's character set, WIN1252;
// file names come in UTF-8, as the engine keeps them.
QString decodeMessage(const char* text)
{
    return fromUtf8OrWin1252(QByteArrayView(text, static_cast<qsizetype>(std::strlen(text))));
}

Error toError(Firebird::IStatus* status)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, status);
    const ISC_STATUS* errors = status->getErrors();
    const long code = (errors && errors[0] == isc_arg_gds) ? static_cast<long>(errors[1]) : 0;
    return Error(decodeMessage(buffer).trimmed(), code);
}

} // namespace

void call(const std::function<void(Firebird::ThrowStatusWrapper&)>& work)
{
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    try {
        work(status);
    } catch (const Firebird::FbException& e) {
        Error error = toError(e.getStatus());
        status.dispose();
        throw error;
    } catch (...) {
        status.dispose();
        throw;
    }
    status.dispose();
}

void quietly(const std::function<void(Firebird::ThrowStatusWrapper&)>& work)
{
    try {
        call(work);
    } catch (...) {
    }
}

} // namespace fb::client
