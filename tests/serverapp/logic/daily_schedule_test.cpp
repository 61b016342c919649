/*
 * Checks two calendar rules of the daily schedule in a zone with daylight saving: how long to wait
 * before the first tick, and the oldest message date the purge keeps. Every stamp is local, so
 * both tests set the zone first, and each table case is named with SCOPED_TRACE so a failure shows
 * which one.
 */
#include "server/app/logic/daily_schedule.h"
#include "server/app/logic/message_purge.h"
#include "tests/serverapp/logic/local_time.h"

#include <gtest/gtest.h>

// The wait runs to one second past the next local midnight. At 23:59:30 that is 30 s plus 1 s, so
// 31,000 ms. Exactly at midnight it runs to the following midnight, so 86,401,000 ms.
TEST(DailySchedule, FirstTickIsOneSecondAfterTheNextLocalMidnight) {
    useBerlinTime();
    struct Case {
        const char *name;
        std::int64_t now;
        std::int64_t milliseconds;
    };
    // On the 23-hour day, 00:00:01 is 82,799 s from the next midnight, and the extra second makes
    // 82,800,000 ms. The 25-hour day gives 90,000 s. At noon on either change day only 12 hours
    // remain, so 43,201,000 ms.
    const Case cases[] = {
        {"half a minute before midnight", localStamp(2026, 6, 15, 23, 59, 30), 31'000},
        {"at midnight: the next one", localStamp(2026, 6, 15, 0, 0, 0), 86'401'000},
        {"last day of the year", localStamp(2026, 12, 31, 23, 0, 0), 3'601'000},
        {"last day of February", localStamp(2026, 2, 28, 22, 0, 0), 7'201'000},
        {"eve of the spring change", localStamp(2026, 3, 28, 23, 59, 30), 31'000},
        {"the 23-hour day", localStamp(2026, 3, 29, 0, 0, 1), 82'800'000},
        {"after the clocks went forward", localStamp(2026, 3, 29, 12, 0, 0), 43'201'000},
        {"the 25-hour day", localStamp(2026, 10, 25, 0, 0, 1), 90'000'000},
        {"after the clocks went back", localStamp(2026, 10, 25, 12, 0, 0), 43'201'000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(untilAfterMidnight(c.now).count(), c.milliseconds);
    }
}

// The limit is the same local clock time seven calendar days back, not now minus 604,800 s. The
// week across the autumn change is an hour longer.
TEST(DailySchedule, MessagesAreKeptForSevenCalendarDays) {
    useBerlinTime();
    struct Case {
        const char *name;
        std::int64_t now;
        std::int64_t limit;
    };
    const Case cases[] = {
        {"plain week", localStamp(2026, 6, 15, 0, 0, 1), localStamp(2026, 6, 8, 0, 0, 1)},
        {"week with the spring change", localStamp(2026, 3, 31, 12, 0), localStamp(2026, 3, 24, 12, 0)},
        {"week with the autumn change", localStamp(2026, 10, 27, 12, 0), localStamp(2026, 10, 20, 12, 0)},
        {"across the new year", localStamp(2027, 1, 3, 8, 30), localStamp(2026, 12, 27, 8, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messagePurgeLimit(static_cast<dbDateTime>(c.now)), c.limit);
    }
    // The spring week is an hour short of seven times 24 hours.
    EXPECT_EQ(cases[1].now - cases[1].limit, 7 * 86400 - 3600);
}
