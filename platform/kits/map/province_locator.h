#pragma once

#include "platform/kits/map/coordinate.h"

#include <QString>
#include <optional>

namespace kits {

// Offline reverse geocoding to a province-level division of China: the one whose capital lies
// nearest. Far from every capital (another country) there is no answer.
class ProvinceLocator {
public:
    static constexpr double kMaxDistanceKilometres = 2000;

    [[nodiscard]] static std::optional<QString> provinceNear(const Coordinate& coordinate);
    [[nodiscard]] static double distanceKilometres(const Coordinate& from, const Coordinate& to);
};

} // namespace kits
