#pragma once

namespace net {

// How many requests (HTTP and uploads, of every client) have started and not yet called back. Once
// it is back to zero, every completion has run, so whoever waits for the network to go quiet (a
// test letting held replies through) knows the handlers are done.
[[nodiscard]] int requestsInFlight();

// Counts one request from its start until its callback has returned. Any thread.
void requestStarted();
void requestCalledBack();

} // namespace net
