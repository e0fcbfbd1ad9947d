#pragma once

#include "demo-service/attempt_window.h"

namespace demo {

// How often one client (a remote address) may ask for something that costs or tells much: by
// default five times a minute and thirty an hour.
class ClientRate {
public:
    static constexpr int kPerMinute = 5;
    static constexpr int kPerHour = 30;

    explicit ClientRate(const Clock& clock, int perMinute = kPerMinute, int perHour = kPerHour);

    // Seconds until the client may ask once more; 0 while it may.
    [[nodiscard]] qint64 waitSeconds(const QString& client) const;
    [[nodiscard]] bool hasRoomFor(const QString& client);
    void record(const QString& client);

private:
    AttemptWindow _lastMinute;
    AttemptWindow _lastHour;
};

} // namespace demo
