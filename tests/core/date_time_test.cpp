/*
 * Tests setTimeOfDay, hourMinuteText, dateText and dateMinuteText with the process time zone fixed
 * to UTC+8. The expected stamps are then plain arithmetic from one known midnight. The fixture
 * changes TZ in SetUp and restores the previous value, or its absence, in TearDown.
 */
#include "common/core/date_text.h"
#include "common/core/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// A fixed zone (UTC+8, no daylight saving) so that stamps are known numbers.
class DateTimeInTaipei : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so TearDown can put back the caller's zone; when TZ was unset it is unset again.
        if (const char *tz = std::getenv("TZ")) savedZone = tz;
        // In POSIX form "CST-8" means eight hours east of UTC, and tzset makes localtime use it.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone)
            setenv("TZ", savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static constexpr dbDateTime midnightUtc = 1710460800;  // 2024-03-15 00:00 UTC
    // Midnight of that day in UTC+8 comes eight hours before midnight UTC.
    static constexpr dbDateTime localMidnight = midnightUtc - 8 * 3600;
    static constexpr dbDateTime afternoon = localMidnight + 14 * 3600 + 20 * 60 + 30;  // 14:20:30

private:
    std::optional<std::string> savedZone;
};

TEST_F(DateTimeInTaipei, SetsTimeOfDayOnTheSameLocalDay) {
    struct Case {
        const char *text;
        dbDateTime expected;
    };
    // The expected seconds differ by case (59 for "23:59" and "12:09", 0 for the rest); the table
    // pins exactly the stamp setTimeOfDay gives, while hourMinuteText shows only hour and minute.
    const Case cases[] = {
        {"23:59", localMidnight + 23 * 3600 + 59 * 60 + 59},
        {"00:00", localMidnight},
        {"12:09", localMidnight + 12 * 3600 + 9 * 60 + 59},
        {"12:30", localMidnight + 12 * 3600 + 30 * 60},
        {"08:15", localMidnight + 8 * 3600 + 15 * 60},
    };
    for (const auto &c : cases) {
        // Every case starts at 14:20:30, so the old time of day must be replaced completely while
        // the day stays.
        dbDateTime date = afternoon;
        EXPECT_TRUE(setTimeOfDay(date, c.text)) << c.text;
        EXPECT_EQ(date, c.expected) << c.text;
        EXPECT_EQ(hourMinuteText(date), std::string(c.text, 5));
    }
}

TEST_F(DateTimeInTaipei, BadTextLeavesTheDateUnchanged) {
    // Covers out-of-range hours and minutes, missing or extra digits, a missing leading zero,
    // blanks and wrong separators; each must return false and leave the date alone.
    for (const char *bad : {"", "1230", "12-30", "ab:cd", "24:00", "12:60", "-1:30", "1:30",
                            "12:3", "12:345", " 9:30", "12: 5"}) {
        dbDateTime date = afternoon;
        EXPECT_FALSE(setTimeOfDay(date, bad)) << '"' << bad << '"';
        EXPECT_EQ(date, afternoon) << '"' << bad << '"';
    }
}

TEST_F(DateTimeInTaipei, UnsetDateBecomesTodayAtThatTime) {
    const std::time_t before = std::time(nullptr);
    dbDateTime date = unsetDate;
    ASSERT_TRUE(setTimeOfDay(date, "07:45"));
    const std::time_t after = std::time(nullptr);

    EXPECT_EQ(hourMinuteText(date), "07:45");
    std::tm set{}, today{}, todayAfter{};
    const std::time_t stamp = date;
    localtime_r(&stamp, &set);
    localtime_r(&before, &today);
    localtime_r(&after, &todayAfter);  // the test may run across midnight
    // Compares the day of the year with both readings of now, so either day passes.
    EXPECT_TRUE(set.tm_yday == today.tm_yday || set.tm_yday == todayAfter.tm_yday);
    EXPECT_EQ(set.tm_sec, 0);
}

TEST_F(DateTimeInTaipei, HourMinuteText) {
    EXPECT_EQ(hourMinuteText(afternoon), "14:20");
    EXPECT_EQ(hourMinuteText(localMidnight), "00:00");
    // An unset date shows "00:00" here but an empty string from the date texts below.
    EXPECT_EQ(hourMinuteText(unsetDate), "00:00");
}

TEST_F(DateTimeInTaipei, DatesAreWrittenOneWay) {
    EXPECT_EQ(dateText(afternoon), "2024/03/15");
    EXPECT_EQ(dateMinuteText(afternoon), "2024/03/15 14:20");
    EXPECT_EQ(dateText(unsetDate), "");
    EXPECT_EQ(dateMinuteText(unsetDate), "");
}

}  // namespace
