#pragma once

#include "platform/kits/map/coordinate.h"

#include <QObject>
#include <optional>

namespace kits {

struct UserLocation {
    Coordinate coordinate;
};

class LocationServiceDelegate {
public:
    virtual ~LocationServiceDelegate() = default;
    virtual void didUpdateUserLocation(const UserLocation& location) { Q_UNUSED(location) }
};

// The location service. A desktop has no receiver: the fix is the settings'
// "location/latitude" and "location/longitude", and with either empty there is none.
// Updates arrive on the main thread; coordinates are never written to the log.
class LocationService : public QObject {
    Q_OBJECT
public:
    static constexpr double kAccuracyNearestTenMeters = 10;

    // Kit-wide settings for every service; a fixed position needs neither.
    static void setLocationDesiredAccuracy(double metres);
    static void setLocationDistanceFilter(double metres);

    // The delegate is held weakly in the platform's sense: clear it before it goes away.
    void setDelegate(LocationServiceDelegate* delegate) { _delegate = delegate; }
    [[nodiscard]] LocationServiceDelegate* delegate() const { return _delegate; }

    void startUserLocationService();
    void stopUserLocationService();
    [[nodiscard]] bool isRunning() const { return _running; }

    [[nodiscard]] static std::optional<Coordinate> configuredLocation();

private:
    void deliverFix();

    LocationServiceDelegate* _delegate = nullptr;
    bool _running = false;
};

} // namespace kits
