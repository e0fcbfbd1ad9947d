/*
 * Names the province-level division whose capital lies nearest the coordinate, using great-circle
 * distance over a fixed table of capitals. A capital counts only within kMaxDistanceKilometres, so
 * a point far from every capital gets no answer.
 */
#include "platform/kits/map/province_locator.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kits {

namespace {

// A table row: the division's name as UTF-8 text and its capital's position in degrees.
struct Capital {
    const char* province;
    Coordinate coordinate;
};

// Capitals of the provinces, autonomous regions, municipalities and special administrative
// regions, in degrees.
constexpr std::array kCapitals{
    Capital{"北京市", {39.9042, 116.4074}},          Capital{"天津市", {39.0842, 117.2009}},
    Capital{"上海市", {31.2304, 121.4737}},          Capital{"重庆市", {29.5630, 106.5516}},
    Capital{"河北省", {38.0428, 114.5149}},          // Shijiazhuang
    Capital{"山西省", {37.8706, 112.5489}},          // Taiyuan
    Capital{"内蒙古自治区", {40.8424, 111.7490}},    // Hohhot
    Capital{"辽宁省", {41.8057, 123.4315}},          // Shenyang
    Capital{"吉林省", {43.8171, 125.3235}},          // Changchun
    Capital{"黑龙江省", {45.8038, 126.5349}},        // Harbin
    Capital{"江苏省", {32.0603, 118.7969}},          // Nanjing
    Capital{"浙江省", {30.2741, 120.1551}},          // Hangzhou
    Capital{"安徽省", {31.8206, 117.2272}},          // Hefei
    Capital{"福建省", {26.0745, 119.2965}},          // Fuzhou
    Capital{"江西省", {28.6820, 115.8579}},          // Nanchang
    Capital{"山东省", {36.6512, 117.1201}},          // Jinan
    Capital{"河南省", {34.7466, 113.6254}},          // Zhengzhou
    Capital{"湖北省", {30.5928, 114.3055}},          // Wuhan
    Capital{"湖南省", {28.2282, 112.9388}},          // Changsha
    Capital{"广东省", {23.1291, 113.2644}},          // Guangzhou
    Capital{"广西壮族自治区", {22.8170, 108.3665}},  // Nanning
    Capital{"海南省", {20.0440, 110.1999}},          // Haikou
    Capital{"四川省", {30.5728, 104.0668}},          // Chengdu
    Capital{"贵州省", {26.6470, 106.6302}},          // Guiyang
    Capital{"云南省", {25.0389, 102.7183}},          // Kunming
    Capital{"西藏自治区", {29.6520, 91.1721}},       // Lhasa
    Capital{"陕西省", {34.3416, 108.9398}},          // Xi'an
    Capital{"甘肃省", {36.0611, 103.8343}},          // Lanzhou
    Capital{"青海省", {36.6171, 101.7782}},          // Xining
    Capital{"宁夏回族自治区", {38.4872, 106.2309}},  // Yinchuan
    Capital{"新疆维吾尔自治区", {43.8256, 87.6168}}, // Urumqi
    Capital{"香港特别行政区", {22.3193, 114.1694}},  Capital{"澳门特别行政区", {22.1987, 113.5439}},
    Capital{"台湾省", {25.0330, 121.5654}}, // Taipei
};

// The earth is treated as a sphere of this radius.
constexpr double kEarthRadiusKilometres = 6371.0;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

// Haversine formula: a is the squared half-chord between the points and 2·R·asin(√a) the arc. For
// example, points 1° of latitude apart give dLat ≈ 0.01745, √a ≈ 0.008727 and a distance ≈
// 2·6371·0.008727 ≈ 111.2 km.
double ProvinceLocator::distanceKilometres(const Coordinate& from, const Coordinate& to) {
    const double dLat = radians(to.latitude - from.latitude);
    const double dLon = radians(to.longitude - from.longitude);
    const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(radians(from.latitude)) *
                                                           std::cos(radians(to.latitude)) *
                                                           std::pow(std::sin(dLon / 2), 2);
    // For nearly opposite points, rounding can push √a a hair above 1, where asin would give NaN.
    // The clamp holds it at 1, which is half the circumference.
    return 2 * kEarthRadiusKilometres * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<QString> ProvinceLocator::provinceNear(const Coordinate& coordinate) {
    if (!coordinate.isValid()) {
        return std::nullopt;
    }
    const Capital* nearest = nullptr;
    // Starting at the limit means a capital further away than it never becomes the nearest.
    double nearestDistance = kMaxDistanceKilometres;
    for (const auto& capital : kCapitals) {
        const double distance = distanceKilometres(coordinate, capital.coordinate);
        // Using <= lets a later row of the table win an exact tie.
        if (distance <= nearestDistance) {
            nearest = &capital;
            nearestDistance = distance;
        }
    }
    // Happens only when every capital is beyond the limit.
    if (nearest == nullptr) {
        return std::nullopt;
    }
    return QString::fromUtf8(nearest->province);
}

} // namespace kits
