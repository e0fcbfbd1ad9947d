/*
 * Checks CityModel's stored current city: the default is answered without being written, saves
 * replace the file whole and log their outcome, a failed or unreadable file leaves the caller with
 * the old city or none, and the city array always starts with the whole-province entry. The
 * fixture removes the file before and after each test.
 */
#include "goods/city_model.h"
#include "platform/foundation/log.h"
#include "platform/foundation/property_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

class CityModelTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(CityModel::currentCityPath()); }
    void TearDown() override {
        // The sink is cleared because one test installs a lambda that holds a reference to a local
        // list, which is gone once that test returns.
        foundation::setLogSink({});
        QFile::remove(CityModel::currentCityPath());
    }
};

TEST_F(CityModelTest, WithoutAStoredCityTheDefaultIsAnsweredButNotWritten) {
    const CityModel model;
    EXPECT_FALSE(model.loadCurrentCity().has_value());
    EXPECT_EQ(model.loadCurrentCityOrDefault(), (QVariantMap{{"name", "江苏"}, {"id", "10"}}));
    EXPECT_FALSE(QFile::exists(CityModel::currentCityPath()));
    // The file name is fixed, and the listing check below relies on it.
    EXPECT_EQ(QFileInfo(CityModel::currentCityPath()).fileName(), "currentCity.plist");
}

// A chosen city is written whole and atomically; an entry that cannot be stored leaves the old
// file, is logged and is reported to the caller.
TEST_F(CityModelTest, SavesReplaceTheWholeFileAtomicallyAndAFailedSaveKeepsTheOldCity) {
    QStringList lines;
    foundation::setLogSink([&lines](const QString& line) { lines.append(line); });
    const QVariantMap nanjing{{"id", "101"}, {"name", "南京"}, {"parent_id", "10"}};
    EXPECT_TRUE(CityModel().saveCurrentCityWithCityInfo(nanjing));
    EXPECT_EQ(CityModel().loadCurrentCity(), nanjing);
    const QVariantMap located{{"id", "0"}, {"name", "定位中..."}};
    EXPECT_TRUE(CityModel().saveCurrentCityWithCityInfo(located));
    EXPECT_EQ(CityModel().loadCurrentCity(), located);

    // Saving a map with a null value directly fails and returns false, and the earlier city stays
    // on disk.
    EXPECT_FALSE(
        CityModel().saveCurrentCityWithCityInfo({{"id", "20"}, {"name", QVariant::fromValue(nullptr)}}));
    EXPECT_EQ(CityModel().loadCurrentCity(), located);
    // The log has one line per save attempt, in order, for two successes and then one failure.
    EXPECT_EQ(lines, (QStringList{"save current city in succeed.", "save current city in succeed.",
                                  "fail to save current city."}));
    // Listing hidden files that start with the same name would also catch a temporary file left
    // beside the target. Only the target itself may remain.
    const QStringList files =
        QFileInfo(CityModel::currentCityPath())
            .dir()
            .entryList({QStringLiteral("currentCity.plist*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(files, QStringList{"currentCity.plist"});
}

TEST_F(CityModelTest, AnUnreadableFileReadsAsNoCity) {
    QFile file(CityModel::currentCityPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    EXPECT_FALSE(CityModel().loadCurrentCity().has_value());
    EXPECT_EQ(CityModel().loadCurrentCityOrDefault().value("id"), "10");
}

TEST_F(CityModelTest, CityArrayStartsWithTheWholeProvince) {
    CityModel model;
    // Before any sub-cities are added, the array holds just the whole-province entry with id "0".
    // Adding three gives four entries, with that entry still first.
    EXPECT_EQ(model.cityArray(), (QVariantList{QVariantMap{{"id", "0"}, {"name", "全省"}}}));
    model.cityArrayWithSubCity(
        {QVariantMap{{"id", "101"}}, QVariantMap{{"id", "102"}}, QVariantMap{{"id", "103"}}});
    ASSERT_EQ(model.cityArray().size(), 4);
    EXPECT_EQ(model.cityArray().first().toMap().value("name"), "全省");
    EXPECT_EQ(model.cityArray().last().toMap().value("id"), "103");
}
