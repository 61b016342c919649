#include "common/protocol/save_mark.h"
#include "server/journal/journal_pruning.h"
#include "tests/handlers/record_fixture.h"
#include "tests/server_support/save_mark_client.h"

#include <string>
#include <vector>

namespace {

constexpr std::int64_t hour = 3600;
constexpr std::int64_t day = 24 * hour;
constexpr std::int64_t start = 1'800'000'000;  // the clock at the first pruning

// A marked write made before the first pruning, then prunings at the clock
// readings of each case: how long the mark is kept.
class JournalPruning : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        pen_ = addProduct("原子筆", "P1", {{north, 0}});
    }
    std::string markedWrite() {
        const std::string mark = freshSaveMark();
        EXPECT_EQ(markNextWrite(*admin, mark), Ok);
        EXPECT_GT(insertPO(*admin, purchase(north, {{1.0f, 1, pen_}})).status, 0);
        return mark;
    }
    void pruneAt(std::int64_t now) {
        server->withDatabase([&](zelboDatabase &db) { pruneWriteJournal(db, now); });
    }
    std::int32_t pen_ = 0;
};

TEST_F(JournalPruning, AMarkIsKeptNinetyDaysOfRealTimeWhateverTheClockDoes) {
    struct Case {
        const char *name;
        std::int64_t offset;   // what the clock adds to real time from `jumpDay` on
        int jumpDay;
        std::int64_t tickEvery;  // real seconds between prunings
        int keptThroughDay;      // real days after the write it must still be found
    };
    const Case cases[] = {
        {"a steady clock, daily ticks", 0, 0, day, 90},
        {"ticks a minute early", 0, 0, day - 60, 90},
        {"hourly restarts", 0, 0, hour, 90},
        {"set back a year on day 10", -365 * day, 10, day, 90},
        {"set back a day on day 10", -day, 10, day, 90},
        {"set forward a year on day 10", 365 * day, 10, day, 88},
        {"set forward 36 hours on day 10", 36 * hour, 10, day, 88},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server->withDatabase([](zelboDatabase &db) {
            db.execute("DELETE FROM WriteJournalDays");
        });
        const std::string mark = markedWrite();
        for (std::int64_t real = 0; real <= c.keptThroughDay * day; real += c.tickEvery)
            pruneAt(start + real + (real >= c.jumpDay * day ? c.offset : 0));
        EXPECT_TRUE(findMark(*admin, mark).stored);
    }
}

TEST_F(JournalPruning, OldRowsGoAndNewerOnesStay) {
    pruneAt(start);
    const std::string old = markedWrite();
    pruneAt(start + day);
    const std::string newer = markedWrite();
    ASSERT_GT(insertPO(*admin, purchase(north, {{1.0f, 1, pen_}})).status, 0) << "the newest row always stays";
    for (int d = 2; d <= 92; ++d) pruneAt(start + d * day);
    EXPECT_FALSE(findMark(*admin, old).stored) << "written 92 days before";
    EXPECT_TRUE(findMark(*admin, newer).stored) << "written 91 days before";
    pruneAt(start + 93 * day);
    EXPECT_FALSE(findMark(*admin, newer).stored);
    // Numbers are never reused once old rows went: a new row is not taken
    // for one the days counted before cover.
    const std::string latest = markedWrite();
    pruneAt(start + 94 * day);
    EXPECT_TRUE(findMark(*admin, latest).stored);
}

}  // namespace
