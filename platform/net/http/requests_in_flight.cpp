/*
 * Keeps one process-wide atomic count of requests started and not yet called back.
 */
#include "platform/net/http/requests_in_flight.h"

#include <atomic>

namespace net {

namespace {
std::atomic<int> inFlight{0};
} // namespace

int requestsInFlight() {
    return inFlight.load();
}

void requestStarted() {
    ++inFlight;
}

void requestCalledBack() {
    --inFlight;
}

} // namespace net
