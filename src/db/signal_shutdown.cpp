#include "db/signal_shutdown.h"

#include <ibase.h>

namespace fb {

namespace {

// Called by the library's shutdown thread before it shuts anything down; a
// non-zero answer cancels that shutdown.
int confirmShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void keepAttachmentsOnSignals()
{
    static const bool registered = [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, confirmShutdown, fb_shut_confirmation, nullptr);
        return status[1] == 0;
    }();
    (void)registered;
}

} // namespace fb
