/*
 * Counts each client's attempts in a one-minute and a one-hour AttemptWindow over the same clock.
 * A client has room only when both windows allow it, and each record counts in both.
 */
#include "demo-service/client_rate.h"

namespace demo {

namespace {
constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 3600;
} // namespace

ClientRate::ClientRate(const Clock& clock, int perMinute, int perHour)
    : _lastMinute(clock, perMinute, kMinute)
    , _lastHour(clock, perHour, kHour) {}

qint64 ClientRate::waitSeconds(const QString& client) const {
    // The client waits for whichever window frees up last.
    return std::max(_lastMinute.waitSeconds(client), _lastHour.waitSeconds(client));
}

bool ClientRate::hasRoomFor(const QString& client) {
    return _lastMinute.hasRoomFor(client) && _lastHour.hasRoomFor(client);
}

void ClientRate::record(const QString& client) {
    _lastMinute.record(client);
    _lastHour.record(client);
}

} // namespace demo
