/*
 * A latitude and longitude pair whose validity is a plain range check, with the bounds included.
 */
#pragma once

namespace kits {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    [[nodiscard]] bool isValid() const {
        return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
    }
};

} // namespace kits
