/*
 * Stands in for a location receiver with a position read from settings. Start records the call,
 * marks the service running and posts one fix to the main thread. Stop only clears the flag, so a
 * stop before that posted call runs means no fix is delivered.
 */
#include "platform/kits/map/location_service.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/call_recorder.h"

#include <QPointer>

namespace kits {

namespace {

constexpr auto kKit = "location";

std::optional<double> configuredDegrees(const QString& key) {
    bool ok = false;
    const double value = foundation::Settings::shared().string(key).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

void LocationService::setLocationDesiredAccuracy(double metres) {
    CallRecorder::shared().record(kKit, "setLocationDesiredAccuracy", {metres});
}

void LocationService::setLocationDistanceFilter(double metres) {
    CallRecorder::shared().record(kKit, "setLocationDistanceFilter", {metres});
}

std::optional<Coordinate> LocationService::configuredLocation() {
    const auto latitude = configuredDegrees(QStringLiteral("location/latitude"));
    const auto longitude = configuredDegrees(QStringLiteral("location/longitude"));
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    const Coordinate coordinate{*latitude, *longitude};
    // Both values can parse and still fail isValid; such a pair counts as no fix.
    return coordinate.isValid() ? std::optional<Coordinate>(coordinate) : std::nullopt;
}

void LocationService::startUserLocationService() {
    CallRecorder::shared().record(kKit, "startUserLocationService");
    if (_running) {
        return;
    }
    _running = true;
    // A fixed position never moves past the distance filter: one update per start.
    foundation::dispatchMain([self = QPointer<LocationService>(this)] {
        if (!self.isNull()) {
            self->deliverFix();
        }
    });
}

void LocationService::stopUserLocationService() {
    CallRecorder::shared().record(kKit, "stopUserLocationService");
    _running = false;
}

void LocationService::deliverFix() {
    const auto coordinate = configuredLocation();
    if (_running && _delegate != nullptr && coordinate) {
        _delegate->didUpdateUserLocation(UserLocation{*coordinate});
    }
}

} // namespace kits
