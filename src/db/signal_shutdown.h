#pragma once

namespace fb {

// The client library catches SIGINT and SIGTERM and answers them by shutting
// every attachment of the process down: a program that handles those
// signals itself (to end in order) would see each later statement fail with
// "connection shutdown" and the process would not end. After this call the
// library refuses that shutdown; the attachments stay until the program
// closes them. Safe to call more than once.
void keepAttachmentsOnSignals();

} // namespace fb
