#pragma once

// Access to the Firebird client library's interfaces, for the files of this
// folder only: the rest of the program sees Attachment, Transaction and Query.

#include <firebird/Interface.h>

#include <functional>

namespace fb::client {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Runs work with a throwing status wrapper and turns the library's exception
// into fb::Error carrying the server's message.
void call(const std::function<void(Firebird::ThrowStatusWrapper&)>& work);

// The same, for clean-up paths: failures are swallowed.
void quietly(const std::function<void(Firebird::ThrowStatusWrapper&)>& work);

// Ends an interface through the call that also frees it (detach, rollback,
// close, free); when that call fails, the interface is released here so
// that it does not leak. False when the call failed.
template <class Interface, class End>
bool endOrRelease(Interface* handle, End end)
{
    bool done = false;
    quietly([&](Firebird::ThrowStatusWrapper& st) {
        end(handle, &st);
        done = true;
    });
    if (!done)
        handle->release();
    return done;
}

} // namespace fb::client
