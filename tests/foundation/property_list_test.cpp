#include "platform/foundation/data_folder.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/user_defaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using foundation::PropertyList;

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PropertyListTest, RoundTripsEveryValueKind) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("roundtrip.plist"));
    const QVariantMap dictionary{
        {"text", QStringLiteral("江苏 <&> \"q\"")},
        {"empty", QString()},
        {"yes", true},
        {"no", false},
        {"integer", 10000},
        {"negative", -42},
        {"large", qlonglong(1418365200123)},
        {"real", 9.9},
        {"data", QByteArray("\x00\x01\xff", 3)},
        {"date", QDateTime(QDate(2014, 12, 12), QTime(6, 20, 0), QTimeZone::utc())},
        {"list", QVariantList{1, QStringLiteral("a"), QVariantList{}}},
        {"map", QVariantMap{{"id", "10"}, {"name", QStringLiteral("江苏")}}},
    };
    ASSERT_TRUE(PropertyList::writeDictionary(path, dictionary));
    EXPECT_EQ(PropertyList::readDictionary(path), dictionary);
    EXPECT_TRUE(fileBytes(path).startsWith("<?xml"));
}

TEST(PropertyListTest, ANullAnywhereFailsTheWholeWriteAndKeepsTheOldFile) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("currentCity.plist"));
    ASSERT_TRUE(PropertyList::writeDictionary(path, {{"id", "10"}, {"name", QStringLiteral("江苏")}}));
    const QByteArray before = fileBytes(path);
    const QVariant null = QVariant::fromValue(nullptr);
    const QVariantMap refused[] = {
        {{"id", "11"}, {"name", null}},
        {{"id", "11"}, {"nested", QVariantMap{{"deep", QVariantList{1, null}}}}},
        {{"id", "11"}, {"invalid", QVariant()}},
        {{"id", "11"}, {"unsupported", QVariant::fromValue(QPoint(1, 2))}},
    };
    for (const QVariantMap& dictionary : refused) {
        EXPECT_FALSE(PropertyList::writeDictionary(path, dictionary));
        EXPECT_EQ(fileBytes(path), before);
    }
    const QStringList leftovers =
        QDir(foundation::DataFolder::documentsPath())
            .entryList({QStringLiteral("currentCity.plist*")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"currentCity.plist"});
}

TEST(PropertyListTest, ReadsNothingFromWhatIsNotADictionary) {
    const QString path = foundation::DataFolder::documentsFile(QStringLiteral("odd.plist"));
    EXPECT_FALSE(
        PropertyList::readDictionary(foundation::DataFolder::documentsFile(QStringLiteral("missing"))));
    const QByteArray cases[] = {
        "",
        "garbage",
        R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)",
        R"(<?xml version="1.0"?><plist version="1.0"><dict><key>a</key>)",
        "bplist00\x01\x02",
    };
    for (const QByteArray& bytes : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(PropertyList::readDictionary(path).has_value()) << bytes.toStdString();
    }
}

TEST(UserDefaultsTest, BooleansPersistAndRegisteredDefaultsDoNot) {
    const QString path = foundation::DataFolder::preferencesPath() + QStringLiteral("/defaults-test.plist");
    QFile::remove(path);
    {
        foundation::UserDefaults defaults(path);
        EXPECT_FALSE(defaults.boolForKey(QStringLiteral("新消息提醒")));
        defaults.registerDefaults({{"FIRST_TIME_LOGIN", true}});
        EXPECT_TRUE(defaults.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
        defaults.setBoolForKey(true, QStringLiteral("新消息提醒"));
        defaults.setBoolForKey(false, QStringLiteral("声音"));
    }
    foundation::UserDefaults reopened(path);
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("新消息提醒")));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("声音")));
    EXPECT_TRUE(reopened.hasStoredValueForKey(QStringLiteral("声音")));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));

    reopened.registerDefaults({{"FIRST_TIME_LOGIN", true}});
    reopened.setBoolForKey(false, QStringLiteral("FIRST_TIME_LOGIN"));
    EXPECT_FALSE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
    reopened.removeObjectForKey(QStringLiteral("FIRST_TIME_LOGIN"));
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("FIRST_TIME_LOGIN")));
}

} // namespace
