// What the log's own sync and checkpointer promise: nothing is answered,
// by a change or by a read that saw it, before it is on disk; the log
// stays bounded while changes keep coming; a kill at any moment loses no
// change that was answered.
#include "common/db/db_exception.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "tests/db_support/database_counts.h"
#include "common/records/record_access.h"
#include "tests/db/supplier_changes.h"
#include "tests/db/temp_folder.h"
#include "tests/fault_vfs/fault_injection_vfs.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Adds a supplier "refused" in a change whose commit the disk refuses.
std::int32_t addRefusedSupplier(zelboDatabase &db) {
    db.beginExclusive();
    Supplier supplier;
    supplier.name = "refused";
    const std::int32_t oid = insertRecord(db, supplier);
    EXPECT_THROW(db.commit(), dbException);
    return oid;
}

std::uintmax_t logBytes() {
    std::error_code error;
    const auto size = std::filesystem::file_size("QuilloNet.qdb-wal", error);
    return error ? 0 : size;
}

class DurabilityTest : public TempFolderTest {
protected:
    void removeDatabase() {
        for (const char *suffix : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(std::string("QuilloNet.qdb") + suffix);
    }

    // Opened again as after a restart: intact, with every supplier of
    // `answered` and none "after" the failure. The one change under way
    // when the disk failed was never answered, and may be there or not: its
    // frames may have reached the log whole (another sync may have covered
    // them just before the failure was recorded).
    void expectTheAnsweredAndAtMostTheChangeUnderWay(const std::vector<std::int32_t> &answered) {
        const std::int64_t suppliers = expectEveryAnswered(answered);
        EXPECT_GE(suppliers, static_cast<std::int64_t>(answered.size()));
        EXPECT_LE(suppliers, static_cast<std::int64_t>(answered.size()) + 1);
        zelboDatabase db;
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        SqlStatement after(db, "SELECT count(*) FROM Supplier WHERE name = ?1");
        after.bind(1, "after");
        ASSERT_TRUE(after.step());
        EXPECT_EQ(after.columnInt64(0), 0) << "a change made after the failure is there";
    }
};

TEST_F(DurabilityTest, NeitherAChangeNorAReadThatSawItAnswersWhenTheDiskRefusesTheSync) {
    std::int32_t kept = 0;
    std::int32_t refused = 0;
    {
        FaultInjectionVfs vfs;
        zelboDatabase db;
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        kept = addSupplier(db, "kept");

        // A read that took its snapshot before the refused change answers.
        std::atomic<bool> snapshotTaken{false};
        std::atomic<bool> changeRefused{false};
        bool earlierReadAnswered = false;
        std::thread earlierRead([&] {
            db.beginRead();
            Supplier supplier;
            loadRecord(db, kept, supplier);
            snapshotTaken = true;
            while (!changeRefused) std::this_thread::sleep_for(1ms);
            try {
                db.commit();
                earlierReadAnswered = true;
            } catch (const dbException &) {
            }
        });
        while (!snapshotTaken) std::this_thread::sleep_for(1ms);

        vfs.failSyncs();
        refused = addRefusedSupplier(db);
        changeRefused = true;
        earlierRead.join();
        EXPECT_TRUE(earlierReadAnswered);

        // The log holds the change, so a later read could see it, but may
        // not answer with it; nor may any later change answer.
        EXPECT_THROW(readSupplier(db, refused), dbException);
        EXPECT_FALSE(db.reads());
        EXPECT_THROW(addSupplier(db, "after"), dbException);
        std::vector<std::thread> requests;
        for (int i = 0; i < 3; ++i)
            requests.emplace_back([&] { EXPECT_THROW(addSupplierAsRequest(db, "request after"), dbException); });
        for (auto &request : requests) request.join();
        db.close();
        vfs.dropUnsyncedWrites();
    }
    zelboDatabase db;
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    EXPECT_TRUE(readSupplier(db, kept));
    EXPECT_FALSE(readSupplier(db, refused));
}

// A commit's log frames reach the file in one write when its commit is
// published; a disk that refuses that write must not let the change answer
// (nor copy what never reached the log into the database).
TEST_F(DurabilityTest, NoChangeAnswersWhenTheDiskRefusesItsLogWrite) {
    const std::string longName(300 * 1024, 'k');  // more than one system write
    std::int32_t kept = 0;
    std::int32_t refused = 0;
    {
        FaultInjectionVfs vfs;
        zelboDatabase db;
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        kept = addSupplier(db, longName);
        db.beginRead();
        Supplier read;
        ASSERT_TRUE(loadRecord(db, kept, read));
        db.commit();
        EXPECT_EQ(read.name, longName);

        vfs.failWrites();
        refused = addRefusedSupplier(db);
        EXPECT_THROW(addSupplier(db, "after"), dbException);
        db.close();
        vfs.dropUnsyncedWrites();
    }
    zelboDatabase db;
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    db.beginRead();
    Supplier read;
    ASSERT_TRUE(loadRecord(db, kept, read));
    EXPECT_EQ(read.name, longName);
    db.commit();
    EXPECT_FALSE(readSupplier(db, refused));
    SqlStatement integrity(db, "PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.columnText(0), "ok");
}

// One bad moment of the disk, or a full disk, once the log has started over
// (its file still holds older frames beyond the new ones): every answered
// change stays; the change the disk refused is not answered, and may come
// back or not; none after it does. The database stops whole: no
// change commits after it, so the checkpointer, woken by them many times
// over in a log this small, has nothing to copy; no read begins; and the
// server is told once.
TEST_F(DurabilityTest, AFailingDiskStopsTheDatabaseAndARestartKeepsEveryAnsweredChangeAndNoLaterOne) {
    struct Fault {
        const char *name;
        std::function<void(FaultInjectionVfs &)> inject;
    };
    const Fault faults[] = {
        {"one refused write of the log", [](FaultInjectionVfs &vfs) { vfs.failNextWrite("-wal"); }},
        {"one refused sync of the log", [](FaultInjectionVfs &vfs) { vfs.failNextSync("-wal"); }},
        {"a full disk", [](FaultInjectionVfs &vfs) { vfs.failWrites(); }},
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.name);
        removeDatabase();
        std::vector<std::int32_t> answered;
        {
            FaultInjectionVfs vfs;
            zelboDatabase db;
            int told = 0;
            db.setDiskFailureListener([&] { ++told; });
            db.setCheckpointLimits({40, 1'000'000, 5ms});
            ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
            const DatabaseCounts log(db);
            for (int i = 0; i < 500; ++i) answered.push_back(addSupplier(db, "answered " + std::to_string(i)));
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (log.restarts() == 0 && std::chrono::steady_clock::now() < deadline)
                answered.push_back(addSupplier(db, "more"));
            ASSERT_GT(log.restarts(), 0u);

            fault.inject(vfs);
            EXPECT_EQ(answeredSupplier(db, "refused"), 0);
            EXPECT_TRUE(db.diskFailed());
            const std::uint64_t framesAtFailure = log.frames();
            std::atomic<int> answeredAfter{0};
            std::vector<std::thread> requests;
            for (int session = 0; session < 4; ++session)
                requests.emplace_back([&] {
                    for (int i = 0; i < 100; ++i)
                        if (answeredSupplier(db, "after") != 0) ++answeredAfter;
                });
            for (auto &request : requests) request.join();
            EXPECT_EQ(answeredAfter, 0);
            EXPECT_EQ(log.frames(), framesAtFailure);  // nothing more was committed into the log
            EXPECT_THROW(readSupplier(db, answered.front()), dbException);
            EXPECT_FALSE(db.reads());
            EXPECT_EQ(told, 1);
            db.close();
            vfs.dropUnsyncedWrites();
        }
        expectTheAnsweredAndAtMostTheChangeUnderWay(answered);
    }
}

// A disk that fills up for real: the child may write no file beyond a size
// (the system refuses such a write as it refuses one on a full disk), and
// its changes, large enough to grow the log fast, run into it. It answers
// each change on a pipe, then checks that nothing goes on after the refusal.
[[noreturn]] void changeUntilTheDiskIsFull(int answers) {
    constexpr rlim_t fileLimit = 4 << 20;
    ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    zelboDatabase db;
    if (!db.open("QuilloNet")) _exit(2);
    const rlimit limit{fileLimit, fileLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    const std::string large(16 * 1024, 'f');
    for (int i = 0;; ++i) {
        const std::int32_t oid = answeredSupplier(db, large + std::to_string(i));
        if (oid == 0) break;
        if (::write(answers, &oid, sizeof oid) != sizeof oid) _exit(4);
    }
    for (int i = 0; i < 20; ++i)
        if (answeredSupplier(db, "after") != 0) _exit(5);
    if (!db.diskFailed()) _exit(6);
    _exit(0);  // stopped hard, as a server whose disk failed and is killed
}

TEST_F(DurabilityTest, AFileSystemThatFillsUpStopsTheDatabaseAndARestartKeepsEveryAnsweredChange) {
    std::vector<std::int32_t> answered;
    const int status = readAllAnswers(startAnsweringChild(changeUntilTheDiskIsFull), answered);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(answered.size(), 10u);
    expectTheAnsweredAndAtMostTheChangeUnderWay(answered);
}

TEST_F(DurabilityTest, TheLogIsEmptiedOnceNoReaderHoldsItAndEveryChangeStays) {
    zelboDatabase db;
    db.setCheckpointLimits({5, 40, 5ms});
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    const DatabaseCounts log(db);

    // A read left open keeps the frames after its snapshot in the log.
    std::atomic<bool> holding{true};
    std::atomic<bool> snapshotTaken{false};
    std::thread reader([&] {
        db.beginRead();
        SqlStatement count(db, "SELECT count(*) FROM Supplier");
        count.step();
        snapshotTaken = true;
        while (holding) std::this_thread::sleep_for(1ms);
        count.reset();
        db.commit();
    });
    while (!snapshotTaken) std::this_thread::sleep_for(1ms);
    std::vector<std::int32_t> oids;
    for (int i = 0; i < 60; ++i) oids.push_back(addSupplier(db, "held " + std::to_string(i)));
    const std::uintmax_t held = logBytes();
    EXPECT_GT(held, 40u * 4096);
    holding = false;
    reader.join();

    // Further changes wake the checkpointer, which now empties the log.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (log.truncations() == 0 && std::chrono::steady_clock::now() < deadline)
        oids.push_back(addSupplier(db, "more"));
    EXPECT_GT(log.truncations(), 0u);
    EXPECT_GT(log.checkpoints(), 0u);
    EXPECT_LT(logBytes(), held);

    db.close();
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    for (std::int32_t oid : oids) EXPECT_TRUE(readSupplier(db, oid)) << oid;
    SqlStatement integrity(db, "PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.columnText(0), "ok");
}

// Once a pass has copied the log, the next change writes it over from its
// beginning: the file stops growing although changes keep coming.
TEST_F(DurabilityTest, WithoutReadersTheLogIsWrittenOverInsteadOfGrowing) {
    zelboDatabase db;
    db.setCheckpointLimits({20, 1'000'000, 5ms});
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    const DatabaseCounts log(db);
    std::uintmax_t largest = 0;
    std::vector<std::int32_t> oids;
    for (int i = 0; i < 400; ++i) {
        oids.push_back(addSupplier(db, "supplier " + std::to_string(i)));
        largest = std::max(largest, logBytes());
    }
    EXPECT_GT(log.frames() * 4096, 4 * largest);
    EXPECT_EQ(log.truncations(), 0u);

    db.close();
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    for (std::int32_t oid : oids) EXPECT_TRUE(readSupplier(db, oid)) << oid;
}

// The child answers each change on a pipe once commit() (or runChange())
// returned; the parent kills it while changes and checkpoints are under way.
[[noreturn]] void changeUntilKilled(int answers) {
    zelboDatabase db;
    db.setCheckpointLimits({10, 60, 5ms});
    if (!db.open("QuilloNet")) _exit(2);
    std::mutex pipeGuard;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer)
        writers.emplace_back([&, writer] {
            for (int i = 0;; ++i) {
                const std::string name = std::to_string(writer) + "/" + std::to_string(i);
                const std::int32_t oid = writer == 0 ? addSupplier(db, name) : addSupplierAsRequest(db, name);
                std::lock_guard guard(pipeGuard);
                if (::write(answers, &oid, sizeof oid) != sizeof oid) _exit(3);
            }
        });
    for (auto &writer : writers) writer.join();
    _exit(0);
}

TEST_F(DurabilityTest, AKillAtAnyMomentLosesNoAnsweredChange) {
    const AnsweringChild child = startAnsweringChild(changeUntilKilled);
    std::vector<std::int32_t> answered;
    readAnswers(child.answers, answered, 400);
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    readAnswers(child.answers, answered);  // sent before the kill
    ::close(child.answers);
    ASSERT_GE(answered.size(), 400u);

    zelboDatabase db;
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    SqlStatement integrity(db, "PRAGMA integrity_check");
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.columnText(0), "ok");
    integrity.reset();
    for (std::int32_t answeredOid : answered) EXPECT_TRUE(readSupplier(db, answeredOid)) << answeredOid;
}

}  // namespace
