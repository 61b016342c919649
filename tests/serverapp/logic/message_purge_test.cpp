/*
 * Fills a fresh database with five messages at set ages around the seven-day limit. It then purges
 * at a fixed local time and compares the texts left with those marked kept.
 */
#include "server/app/logic/message_purge.h"

#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "common/records/zelbo_cursor.h"
#include "tests/serverapp/logic/local_time.h"
#include "tests/serverapp/support/working_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(MessagePurge, DeletesOnlyMessagesOlderThanSevenDays) {
    useBerlinTime();
    WorkingFolder folder;
    zelboDatabase database;
    ASSERT_TRUE(database.open("QuilloNet")) << database.openErrorText();

    // No clock change falls in the week before mid-June, so seven days here are exactly 7 * 86400
    // s.
    const auto now = static_cast<dbDateTime>(localStamp(2026, 6, 15, 0, 0, 1));
    const int minute = 60, hour = 3600, day = 86400;
    struct Message {
        const char *text;
        dbDateTime transDate;
        bool kept;
    };
    // A message at exactly 7 days sits on the limit and is kept, while one a minute older is
    // deleted. So only messages strictly older than the limit go.
    const Message messages[] = {
        {"6 days 23 hours", now - 6 * day - 23 * hour, true},
        {"exactly 7 days", now - 7 * day, true},
        {"7 days and a minute", now - 7 * day - minute, false},
        {"a month", now - 30 * day, false},
        {"today", now - minute, true},
    };
    database.beginExclusive();
    for (const Message &m : messages) {
        EmpMsg message;
        message.transDate = m.transDate;
        message.message = m.text;
        insertRecord(database, message);
    }
    database.commit();

    // The inserts are committed first so the purge sees them. The purge returns how many it
    // deleted: here the minute-past and month-old ones.
    database.beginExclusive();
    EXPECT_EQ(purgeOldMessages(database, now), 2);
    database.commit();

    std::set<std::string> left;
    zelboCursor<EmpMsg> cursor(database);
    cursor.selectAll();
    for (EmpMsg *message = cursor.current(); message; message = cursor.next()) left.insert(message->message);
    std::set<std::string> expected;
    for (const Message &m : messages)
        if (m.kept) expected.insert(m.text);
    EXPECT_EQ(left, expected);
}
