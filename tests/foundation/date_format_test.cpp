/*
 * Checks DateFormatter's pattern output and its parsing of day texts with the process time zone
 * fixed to Asia/Shanghai, so the results do not depend on the machine that runs them.
 */
#include "platform/foundation/date_format.h"

#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using foundation::DateFormatter;

// Runs the tests in a fixed device time zone.
class DateFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = qgetenv("TZ");
        qputenv("TZ", "Asia/Shanghai");
        // tzset makes the C library read the changed TZ; TearDown restores the earlier value the
        // same way.
        tzset();
    }
    void TearDown() override {
        qputenv("TZ", _previous);
        tzset();
    }
    QByteArray _previous;
};

TEST_F(DateFormatTest, PatternsInTheDeviceTimeZone) {
    // 2014-12-28 15:05:09 in Shanghai; the week-based year of that day is already 2015.
    const QDateTime date = DateFormatter::dateWithTimeIntervalSince1970(1419750309.25);
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd", "2014-12-28"},
        {"MM-dd   hh:mm:ss", "12-28   03:05:09"},
        {"MM-dd   HH:mm:ss", "12-28   15:05:09"},
        {"hh:mm", "03:05"},
        {"yyyy-MM-dd HH:mm", "2014-12-28 15:05"},
        {"MM月dd号上线", "12月28号上线"},
        {"yy/M/d H:m:s.SSS", "14/12/28 15:5:9.250"},
        {"'at' HH 'o''clock'", "at 15 o'clock"},
    };
    // Lowercase hh gives the 12-hour clock, so 15:05 prints as 03:05. Single letters are not
    // padded. SSS gives the 250 ms of the .25 fraction. Quoted text is copied, with '' giving one
    // apostrophe. yyyy stays the calendar year, 2014.
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormatter(QString::fromUtf8(c.pattern)).stringFromDate(date),
                  QString::fromUtf8(c.expected))
            << c.pattern;
    }
    // 1419696000 is midnight of 2014-12-28 in Shanghai, and the 12-hour clock shows that hour as
    // 12.
    EXPECT_EQ(DateFormatter(QStringLiteral("hh"))
                  .stringFromDate(DateFormatter::dateWithTimeIntervalSince1970(1419696000)),
              QStringLiteral("12"));
}

TEST_F(DateFormatTest, ParsesDayTextsBack) {
    const DateFormatter day(QStringLiteral("yyyy-MM-dd"));
    const QDateTime parsed = day.dateFromString(QStringLiteral("2014-12-28"));
    ASSERT_TRUE(parsed.isValid());
    // A day text parses to midnight of that day in the device zone, here 1419696000, and formats
    // back unchanged.
    EXPECT_EQ(parsed.toSecsSinceEpoch(), 1419696000);
    EXPECT_EQ(day.stringFromDate(parsed), QStringLiteral("2014-12-28"));
    // Month 13, another separator and trailing text are each rejected with an invalid date.
    EXPECT_FALSE(day.dateFromString(QStringLiteral("2014-13-01")).isValid());
    EXPECT_FALSE(day.dateFromString(QStringLiteral("2014/12/28")).isValid());
    EXPECT_FALSE(day.dateFromString(QStringLiteral("2014-12-28x")).isValid());
}

} // namespace
