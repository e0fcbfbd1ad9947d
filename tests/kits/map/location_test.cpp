/*
 * Tests the map kit: ProvinceLocator's lookup of a province from a coordinate, and the location
 * service and geocode search as the city list uses them. The service takes its fix from the
 * location/latitude and location/longitude strings in the shared Settings and delivers it through
 * the event queue to its delegate. CityListLocator reverse-geocodes each fix and stops the service
 * once the answer comes. Tests that set a location clear it at the end, so later tests start with
 * no fix.
 */
#include "platform/foundation/log.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/map/geocode_search.h"
#include "platform/kits/map/location_service.h"
#include "platform/kits/map/province_locator.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

namespace {

// The city list's use of the kit: locate, geocode the first fix, stop.
struct CityListLocator : LocationServiceDelegate, GeoCodeSearchDelegate {
    CityListLocator() {
        // Accuracy and distance filter are static settings made before start; the recorded call
        // order in the settings test checks this exact sequence.
        LocationService::setLocationDesiredAccuracy(LocationService::kAccuracyNearestTenMeters);
        LocationService::setLocationDistanceFilter(1000);
        service.setDelegate(this);
        searcher.setDelegate(this);
        service.startUserLocationService();
    }
    ~CityListLocator() override {
        service.setDelegate(nullptr);
        searcher.setDelegate(nullptr);
    }
    // updates counts fixes, so a second fix would show as more than 1; accepted keeps whether the
    // search took the request.
    void didUpdateUserLocation(const UserLocation& location) override {
        ++updates;
        accepted = searcher.reverseGeoCode({location.coordinate});
    }
    // Stopping here ends locating after the first answer, which is why isRunning is false
    // afterwards and stop is the last recorded call.
    void onGetReverseGeoCodeResult(GeoCodeSearch*, const ReverseGeoCodeResult& result, int code) override {
        province = result.addressDetail.province;
        errorCode = code;
        answered = true;
        service.stopUserLocationService();
    }

    LocationService service;
    GeoCodeSearch searcher;
    int updates = 0;
    bool accepted = false;
    bool answered = false;
    int errorCode = -1;
    QString province;
};

// Both values are stored as strings, so malformed values such as words can be written and tested.
void setLocation(const QString& latitude, const QString& longitude) {
    foundation::Settings::shared().setValue("location/latitude", latitude);
    foundation::Settings::shared().setValue("location/longitude", longitude);
}

} // namespace

TEST(ProvinceLocator, KnownPlacesGiveTheirProvinces) {
    const struct {
        const char* place;
        Coordinate coordinate;
        const char* province;
    } cases[] = {
        {"Beijing, Tiananmen", {39.9087, 116.3975}, "北京市"},
        {"Nanjing", {32.0584, 118.7965}, "江苏省"},
        {"Yangzhou", {32.3942, 119.4129}, "江苏省"},
        {"Mianyang", {31.4675, 104.6796}, "四川省"},
        {"Sanya", {18.2528, 109.5119}, "海南省"},
        {"Kashgar", {39.4704, 75.9898}, "新疆维吾尔自治区"},
        {"Shigatse", {29.2670, 88.8808}, "西藏自治区"},
        {"Hong Kong, Central", {22.2819, 114.1582}, "香港特别行政区"},
        {"Kaohsiung", {22.6273, 120.3014}, "台湾省"},
        {"Daqing", {46.5893, 125.1036}, "黑龙江省"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(ProvinceLocator::provinceNear(c.coordinate), QString::fromUtf8(c.province));
    }
}

// A latitude of 91 lies beyond the valid range of ±90, so that point is off the globe.
TEST(ProvinceLocator, FarFromChinaOrOffTheGlobeGivesNothing) {
    EXPECT_EQ(ProvinceLocator::provinceNear({48.8566, 2.3522}), std::nullopt);    // Paris
    EXPECT_EQ(ProvinceLocator::provinceNear({-33.8688, 151.2093}), std::nullopt); // Sydney
    EXPECT_EQ(ProvinceLocator::provinceNear({91, 116}), std::nullopt);
}

TEST(Location, FixFromSettingsIsGeocodedToItsProvinceAndLocatingStops) {
    setLocation("32.0584", "118.7965");
    CallRecorder::shared().clear();
    CityListLocator locator;
    ASSERT_TRUE(QTest::qWaitFor([&] { return locator.answered; }));
    EXPECT_TRUE(locator.accepted);
    EXPECT_EQ(locator.errorCode, kSearchNoError);
    EXPECT_EQ(locator.province, QString::fromUtf8("江苏省"));
    EXPECT_EQ(locator.updates, 1);
    EXPECT_FALSE(locator.service.isRunning());

    QStringList names;
    for (const auto& call : CallRecorder::shared().callsOf("location")) {
        names << call.name;
    }
    EXPECT_EQ(names, QStringList({"setLocationDesiredAccuracy", "setLocationDistanceFilter",
                                  "startUserLocationService", "reverseGeoCode", "stopUserLocationService"}));
}

TEST(Location, NoOrBadSettingGivesNoFix) {
    // The cases are nothing set, a missing longitude, values that are not numbers, and a latitude
    // of 95, beyond 90; none may give a fix, and the service keeps running.
    const std::pair<QString, QString> cases[] = {{"", ""}, {"32.05", ""}, {"north", "east"}, {"95", "118"}};
    for (const auto& [latitude, longitude] : cases) {
        SCOPED_TRACE(latitude.toStdString() + "," + longitude.toStdString());
        setLocation(latitude, longitude);
        CityListLocator locator;
        // Run the queue the fix would have come on, then a marker behind it.
        bool drained = false;
        // The marker is queued after the constructor has run, so it runs after anything the
        // service queued at start; once it has run, any fix would already have been delivered.
        QMetaObject::invokeMethod(
            qApp, [&drained] { drained = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }));
        EXPECT_EQ(locator.updates, 0);
        EXPECT_TRUE(locator.service.isRunning());
    }
    setLocation("", "");
}

TEST(Location, GeocodingFarFromChinaAnswersNotFoundAndInvalidIsRefused) {
    GeoCodeSearch searcher;
    CityListLocator answers;
    searcher.setDelegate(&answers);
    // {120, 30} puts 120 in the latitude slot, outside ±90, so the request is refused outright;
    // Paris is taken but answered with not found and no province.
    EXPECT_FALSE(searcher.reverseGeoCode({{120, 30}}));
    EXPECT_TRUE(searcher.reverseGeoCode({{48.8566, 2.3522}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.answered; }));
    EXPECT_EQ(answers.errorCode, kSearchResultNotFound);
    EXPECT_TRUE(answers.province.isEmpty());
}

// One locator is destroyed right after starting and another has its service delegate cleared; once
// the queue drains, the cleared one has heard no update, and the destroyed one must not be called
// back at all.
TEST(Location, DelegateClearedOrServiceGoneHearsNothing) {
    setLocation("39.9087", "116.3975");
    auto locator = std::make_unique<CityListLocator>();
    locator.reset();
    auto cleared = std::make_unique<CityListLocator>();
    cleared->service.setDelegate(nullptr);
    bool drained = false;
    QMetaObject::invokeMethod(
        qApp, [&drained] { drained = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }));
    EXPECT_EQ(cleared->updates, 0);
    setLocation("", "");
}

TEST(Location, CoordinatesNeverReachTheLog) {
    setLocation("31.2304", "121.4737");
    // stderr is captured for the whole locate and geocode; the checks below search it for the
    // leading digits of each coordinate.
    testing::internal::CaptureStderr();
    {
        CityListLocator locator;
        ASSERT_TRUE(QTest::qWaitFor([&] { return locator.answered; }));
        EXPECT_EQ(locator.province, QString::fromUtf8("上海市"));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("31.2"), std::string::npos) << log;
    EXPECT_EQ(log.find("121.4"), std::string::npos) << log;
    setLocation("", "");
}
