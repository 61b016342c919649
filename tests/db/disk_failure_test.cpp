// A failing disk stops the database and never undoes what reached it: a
// change whose sync was under way when another change's log write failed is
// either answered and there after the restart, or not answered; never
// answered and lost. Whoever writes the failing frames out (the writer's
// own barrier, or another connection's, as the checkpointer's), and
// whatever the log looked like when the database was opened.
#include "common/db/log_write_vfs.h"
#include "common/db/zelbo_database.h"
#include "tests/db_support/database_counts.h"
#include "tests/db/supplier_changes.h"
#include "tests/db/temp_folder.h"
#include "tests/fault_vfs/fault_injection_vfs.h"
#include "tests/fault_vfs/index_growth.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What a connection of the database's own that is not read-only does, as
// the checkpointer's: the unlocks of the shared index by its read and its
// passive checkpoint write out what the writer gathered.
void checkpointOnAnotherConnection() {
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2("QuilloNet.qdb", &connection, SQLITE_OPEN_READWRITE, logWriteVfsName()), SQLITE_OK);
    // It finds the log by reading first.
    sqlite3_exec(connection, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(connection, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close_v2(connection);
}

// The child writes past one start-over of the log (its file then holds older
// frames beyond the live ones), answering each change, and is killed.
[[noreturn]] void changeUntilTheLogStartedOverThenDie(int answers) {
    zelboDatabase db;
    db.setCheckpointLimits({10, 1'000'000, 5ms});
    if (!db.open("QuilloNet")) _exit(2);
    const DatabaseCounts log(db);
    std::uint64_t after = 0;
    for (int i = 0; after < 5; ++i) {
        const std::int32_t oid = addSupplier(db, "before the kill " + std::to_string(i));
        if (::write(answers, &oid, sizeof oid) != sizeof oid) _exit(3);
        if (log.restarts() > 0) ++after;
    }
    ::kill(::getpid(), SIGKILL);
    _exit(4);
}

enum class FailingFlush { writers, anotherConnections };

struct Case {
    const char *name;
    FailingFlush flush;
    bool crashLeftLog;
};

void PrintTo(const Case &failure, std::ostream *out) { *out << failure.name; }

class DiskFailureTest : public TempFolderTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DiskFailureTest, AChangeWhoseSyncWasUnderWayIsAnsweredAndKeptOrNotAnswered) {
    const Case &failure = GetParam();
    std::vector<std::int32_t> answered;
    if (failure.crashLeftLog) {
        const int status = readAllAnswers(startAnsweringChild(changeUntilTheLogStartedOverThenDie), answered);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GT(answered.size(), 5u);
    }
    const std::string largeName(400 * 1024, 'w');  // a few hundred KiB of frames
    std::int32_t heldOid = 0;
    {
        FaultInjectionVfs vfs;
        zelboDatabase db;
        db.setCheckpointLimits({1'000'000, 1'000'000, 5ms});  // the log only grows
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        for (int i = 0; i < 5; ++i) answered.push_back(addSupplierAsRequest(db, "answered " + std::to_string(i)));
        if (failure.flush == FailingFlush::anotherConnections) fillLogBelowIndexGrowth(db);

        vfs.holdNextSync("-wal");
        std::thread held([&] { heldOid = answeredSupplier(db, "held"); });
        vfs.waitUntilHeld();
        if (failure.flush == FailingFlush::writers) {
            vfs.failNextWrite("-wal");
        } else {
            // The failing change waits with its frames gathered, while
            // another connection writes them out.
            vfs.holdNextShmGrowth();
        }
        std::thread failing([&] { EXPECT_EQ(answeredSupplier(db, largeName), 0); });
        if (failure.flush == FailingFlush::writers) {
            while (!db.diskFailed()) std::this_thread::sleep_for(1ms);
        } else {
            vfs.waitUntilHeld(2);
            vfs.failNextWrite("-wal");
            checkpointOnAnotherConnection();
            EXPECT_TRUE(db.diskFailed());
        }
        vfs.release();
        held.join();
        failing.join();
        EXPECT_TRUE(db.diskFailed());
        EXPECT_EQ(answeredSupplier(db, "after"), 0);
        db.close();
        vfs.dropUnsyncedWrites();
    }
    if (heldOid != 0) answered.push_back(heldOid);
    expectEveryAnswered(answered);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DiskFailureTest,
    ::testing::Values(Case{"WritersOwnFlush", FailingFlush::writers, false},
                      Case{"CheckpointersFlushOfTheWritersFrames", FailingFlush::anotherConnections, false},
                      Case{"WritersOwnFlushOnACrashLeftLog", FailingFlush::writers, true}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace
