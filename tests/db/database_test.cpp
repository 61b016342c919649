/*
 * Tests zelboDatabase in a temporary folder: where and how the file is created, single ownership
 * of the file, a shared oid counter, and the transaction rules. beginExclusive is a per-thread,
 * reentrant write lock whose changes can be grouped with those of waiting threads into one commit.
 * rollback discards only the caller's own change but keeps the caller in its request until commit.
 * beginRead gives a read-only snapshot that runs beside a writer.
 */
#include "common/db/db_exception.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_access.h"
#include "tests/db/temp_folder.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class DatabaseTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    }
    // Runs a single-value query and returns its first column as an int. Callers pass count
    // queries, so one row comes back.
    int countRows(const char *sql) {
        SqlStatement count(db, sql);
        count.step();
        return count.columnInt(0);
    }
    // The branches that reached the file, in `order`, from the database opened again.
    std::string branchNamesAfterReopening(const std::string &order) {
        // Closing and reopening means only what was committed to the file shows up. group_concat
        // then joins the names in the given order.
        db.close();
        if (!db.open("QuilloNet")) return "cannot open: " + db.openErrorText();
        SqlStatement names(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM Branch ORDER BY " + order + ")");
        return names.step() ? names.columnText(0) : std::string();
    }
    zelboDatabase db;
};

TEST_F(DatabaseTest, OpensFileInWorkingFolderReadableByOwnerOnly) {
    EXPECT_EQ(db.name(), "QuilloNet");
    EXPECT_EQ(std::filesystem::path(db.folder()), folder_);
    struct stat info {};
    ASSERT_EQ(stat((folder_ / "QuilloNet.qdb").c_str(), &info), 0);
    // Permission bits 0600 mean read and write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(db.touchFile());
}

TEST_F(DatabaseTest, SecondOpenOfTheSameFileIsRefusedUntilClosed) {
    zelboDatabase second;
    EXPECT_FALSE(second.open("QuilloNet"));
    EXPECT_EQ(second.openFailure(), zelboDatabase::OpenFailure::inUse);
    EXPECT_FALSE(second.isOpen());
    db.close();
    EXPECT_TRUE(second.open("QuilloNet")) << second.openErrorText();
}

TEST_F(DatabaseTest, OpensInAFolderWithAPathLongerThanEightyCharacters) {
    db.close();
    std::filesystem::path deep = folder_;
    // Six 37-character folder names put the path well past eighty characters. The working folder
    // is set back to folder_ at the end.
    for (int i = 0; i < 6; ++i) deep /= "a-rather-long-folder-name-for-testing";
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    zelboDatabase nested;
    EXPECT_TRUE(nested.open("QuilloNet")) << nested.openErrorText();
    EXPECT_EQ(std::filesystem::path(nested.folder()), deep);
    nested.close();
    std::filesystem::current_path(folder_);
}

TEST_F(DatabaseTest, OidsAreUniqueAcrossTablesAndNeverReused) {
    Branch branch;
    branch.name = "總店";
    Supplier supplier;
    supplier.name = "供應商";
    const std::int32_t first = insertRecord(db, branch);
    const std::int32_t second = insertRecord(db, supplier);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_TRUE(removeRecord(db, supplier));
    Supplier another;
    // The removed supplier's oid 2 is not handed out again. After reopening, newOid continues at
    // 4, so one counter is shared by all tables and kept in the file.
    EXPECT_EQ(insertRecord(db, another), 3);
    db.close();
    ASSERT_TRUE(db.open("QuilloNet"));
    EXPECT_EQ(db.newOid(), 4);
}

TEST_F(DatabaseTest, SecondTransactionWaitsForTheFirst) {
    db.beginExclusive();
    db.beginExclusive();  // the same thread again: nothing happens
    std::atomic<bool> entered{false};
    std::thread other([&] {
        db.beginExclusive();
        entered = true;
        ZelboException failure;
        insertRecord(db, failure);
        db.commit();
    });
    // The sleep gives the other thread time to reach beginExclusive. entered still being false
    // shows it is blocked until this thread commits.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(entered);
    ZelboException mine;
    mine.command = 6;
    insertRecord(db, mine);
    db.commit();
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(countRows("SELECT count(*) FROM ZelboException"), 2);
}

TEST_F(DatabaseTest, NothingIsWrittenAfterARollbackUntilCommitReleases) {
    db.beginExclusive();
    Branch kept;
    insertRecord(db, kept);
    db.commit();

    db.beginExclusive();
    Branch discarded;
    insertRecord(db, discarded);
    db.rollback();
    Branch late;
    // rollback drops the change, but the thread still holds its request, so writes throw until
    // commit ends it.
    EXPECT_THROW(insertRecord(db, late), dbException);
    db.beginExclusive();  // still held: does not reopen a transaction
    EXPECT_THROW(db.execute("DELETE FROM Branch"), dbException);
    EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 1);  // reads still work
    db.commit();  // ends the request, writes nothing

    db.beginExclusive();
    ZelboException failure;
    failure.command = 7;
    failure.errMsg = "PO";
    // The blob holds a zero byte and a negative byte, and the length check below confirms all four
    // bytes were stored. insertRecord returns 0 for this record type.
    failure.errBuf = {'P', 'O', 0, -1};
    EXPECT_EQ(insertRecord(db, failure), 0);
    db.commit();
    EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 1);
    EXPECT_EQ(countRows("SELECT count(*) FROM ZelboException WHERE errMsg = 'PO' AND length(errBuf) = 4"), 1);
}

TEST_F(DatabaseTest, SecondRollbackReleasesTheLockForOtherThreads) {
    db.beginExclusive();
    db.rollback();
    // With nothing left to roll back, the second rollback lets another thread begin a change
    // without waiting for a commit from this one.
    db.rollback();
    std::thread other([&] {
        db.beginExclusive();
        Branch branch;
        insertRecord(db, branch);
        db.commit();
    });
    other.join();
    EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 1);
    db.commit();  // harmless without a transaction
}

TEST_F(DatabaseTest, AReadRunsBesideTheWriterSeesOnlyCommittedDataAndCannotWrite) {
    db.beginExclusive();
    Branch kept;
    insertRecord(db, kept);
    db.commit();

    db.beginExclusive();  // a change in progress on this thread
    Branch uncommitted;
    insertRecord(db, uncommitted);

    std::thread reader([&] {
        db.beginRead();  // does not wait for the writer
        EXPECT_TRUE(db.reads());
        // The reader sees only the committed branch, not the one this thread inserted but has not
        // committed.
        EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 1);
        Branch refused;
        EXPECT_THROW(insertRecord(db, refused), dbException);
        EXPECT_THROW(db.beginExclusive(), dbException);  // a read never turns into a change
        // The connection itself is read-only: a write that slipped past
        // every check above still fails.
        EXPECT_NE(sqlite3_exec(db.handle(), "DELETE FROM Branch", nullptr, nullptr, nullptr), SQLITE_OK);
        db.commit();
        EXPECT_FALSE(db.reads());
    });
    reader.join();
    db.commit();

    db.beginRead();
    EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 2);
    // After rollback, a read still refuses writes until commit ends it, as with a change.
    db.rollback();
    EXPECT_THROW(db.execute("DELETE FROM Branch"), dbException);
    db.commit();
    EXPECT_EQ(countRows("SELECT count(*) FROM Branch"), 2);
}

TEST_F(DatabaseTest, ChangesThatArriveTogetherShareOneCommitAndARefusedOneLeavesTheOthers) {
    db.beginExclusive();
    Branch first;
    first.name = "first";
    insertRecord(db, first);

    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        db.beginExclusive();  // waits for the first change's lock
        Branch refused;
        refused.name = "refused";
        insertRecord(db, refused);
        // This rollback discards only the refused branch. The first branch, inserted by the main
        // thread into the shared transaction, stays.
        db.rollback();
        secondDone = true;
        db.commit();  // nobody else waits: commits the shared transaction
        db.beginExclusive();
        Branch third;
        third.name = "third";
        insertRecord(db, third);
        db.commit();
    });
    while (db.writersWaiting() == 0) std::this_thread::yield();
    db.commit();  // hands the shared transaction on, returns once that is committed
    EXPECT_TRUE(secondDone);
    second.join();

    // After reopening, first and third are committed and the refused branch is gone.
    EXPECT_EQ(branchNamesAfterReopening("oid"), "first,third");
}

TEST_F(DatabaseTest, ChangesThatMeetRunOnOneWritingThreadAndOneThatThrowsLeavesTheOthers) {
    std::mutex namesGuard;
    std::map<std::string, std::thread::id> ranOn;
    const auto insertBranch = [&](const std::string &name) {
        db.beginExclusive();
        {
            std::lock_guard guard(namesGuard);
            ranOn[name] = std::this_thread::get_id();
        }
        Branch branch;
        branch.name = name;
        insertRecord(db, branch);
    };
    // The first change is alone and runs on its own thread; it holds the
    // lock until the others are handed over.
    constexpr int others = 5;
    std::atomic<bool> firstBegun{false};
    std::thread::id firstCaller;
    std::thread first([&] {
        firstCaller = std::this_thread::get_id();
        // While this change runs it holds the lock and spins until all five other callers are
        // waiting.
        db.runChange([&] {
            insertBranch("first");
            firstBegun = true;
            while (db.writersWaiting() < others) std::this_thread::yield();
        });
    });
    while (!firstBegun) std::this_thread::yield();
    std::vector<std::thread> callers;
    std::vector<std::thread::id> callerIds(others);
    std::atomic<int> refused{0};
    for (int i = 0; i < others; ++i) {
        callers.emplace_back([&, i] {
            callerIds[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            const std::string name = "other " + std::to_string(i);
            try {
                // Each caller blocks in runChange until its function has run. The exception thrown
                // for other 2 comes back to that caller.
                db.runChange([&] {
                    insertBranch(name);
                    if (i == 2) throw std::runtime_error("refused " + name);
                });
            } catch (const std::runtime_error &error) {
                EXPECT_STREQ(error.what(), "refused other 2");
                ++refused;
            }
        });
    }
    first.join();
    for (std::thread &caller : callers) caller.join();
    EXPECT_EQ(refused, 1);
    // The lone first change ran on its caller's thread. The five waiting changes all ran on one
    // thread that is none of their callers.
    EXPECT_EQ(ranOn.at("first"), firstCaller);
    const std::thread::id writer = ranOn.at("other 0");
    for (int i = 0; i < others; ++i) {
        EXPECT_EQ(ranOn.at("other " + std::to_string(i)), writer);
        EXPECT_NE(callerIds[static_cast<std::size_t>(i)], writer);
    }
    EXPECT_NE(writer, firstCaller);

    // Inside a change of its own a thread runs the change itself, as a part of it.
    db.beginExclusive();
    // Already inside a change, runChange runs the function inline as part of it, so the exclusive
    // hold stays and the rollback below discards the nested branch.
    db.runChange([&] { insertBranch("nested"); });
    EXPECT_TRUE(db.holdsExclusive());
    db.rollback();
    db.commit();

    // other 2 is missing because its exception discarded only its own insert, and nested was
    // rolled back.
    EXPECT_EQ(branchNamesAfterReopening("name"), "first,other 0,other 1,other 3,other 4");
}

TEST_F(DatabaseTest, StatementBindsEveryKindOfValue) {
    SqlStatement select(db, "SELECT ?, ?, ?, ?, ?, typeof(?)");
    const std::vector<std::int8_t> bytes = {1, 0, -2};
    // bindAll binds its arguments to the placeholders in order: an 8-bit and a 64-bit integer, a
    // double, text, a byte vector as a blob, and nullptr as NULL, which typeof reports as null.
    select.bindAll(std::int8_t{-128}, std::int64_t{1} << 40, 2.5, std::string("貨品"), bytes, nullptr);
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), -128);
    EXPECT_EQ(select.columnInt64(1), std::int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(select.columnDouble(2), 2.5);
    EXPECT_EQ(select.columnText(3), "貨品");
    EXPECT_EQ(select.columnBytes(4), bytes);
    EXPECT_EQ(select.columnText(5), "null");
    EXPECT_FALSE(select.step());
    // Invalid SQL throws from the constructor, before any step.
    EXPECT_THROW(SqlStatement(db, "SELECT FROM nothing"), dbException);
}

}  // namespace
