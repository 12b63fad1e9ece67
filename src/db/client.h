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

} // namespace fb::client
