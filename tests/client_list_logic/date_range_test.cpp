/*
 * Checks the list date ranges built from a given moment: each range starts at local midnight of
 * its first day and ends at 23:59:59 local on the day of the moment. The cases cover a leap day
 * and stepping back across a month end.
 */
#include "client/shell/listlogic/date_range.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// mktime reads the fields as local time, and tm_isdst = -1 lets it decide daylight saving, so the
// expected stamps follow the machine's zone.
dbDateTime localStamp(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<dbDateTime>(std::mktime(&t));
}

TEST(DateRange, RangesRunFromMidnightToTheLastSecond) {
    const dbDateTime now = localStamp(2026, 12, 13, 11, 45, 7);
    EXPECT_EQ(lastYear(now).from, localStamp(2025, 12, 13, 0, 0, 0));
    EXPECT_EQ(lastYear(now).to, localStamp(2026, 12, 13, 23, 59, 59));

    const dbDateTime leapDay = localStamp(2028, 2, 29, 9, 0, 0);
    // One year back from 29 February 2028 has no 29th, and lands on 28 February 2027.
    EXPECT_EQ(lastYear(leapDay).from, localStamp(2027, 2, 28, 0, 0, 0));

    // Three days back from 2 March 2026, a non-leap year, crosses February's end to 27 February.
    EXPECT_EQ(lastDays(localStamp(2026, 3, 2, 8, 0, 0), 3).from, localStamp(2026, 2, 27, 0, 0, 0));
    EXPECT_EQ(startOfDay(now), localStamp(2026, 12, 13, 0, 0, 0));
    EXPECT_EQ(endOfDay(now), localStamp(2026, 12, 13, 23, 59, 59));
}

}  // namespace
