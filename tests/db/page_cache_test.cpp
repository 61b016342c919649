/*
 * Exercises the page cache through a WAL database whose Lines table has two indexes fed with
 * random keys. In each round the test commits rows, grows the file with a larger batch and rolls
 * it back, then commits a few rows that reuse the freed page numbers. The connection's cache use
 * must rise during the growth and fall back after the rollback. At the end integrity_check must
 * pass, and the row count and quantity sum must match the committed rows, also from a second
 * connection. SetUp skips the test when prepareSqlite fails, since the default page cache then
 * stays in place.
 */
#include "common/db/page_cache.h"
#include "tests/db/temp_folder.h"

#include <sqlite3.h>

#include <random>
#include <string>

namespace {

// Random keys split and rebalance index pages all over the tree (pages
// then change numbers through the lock page's number); a rolled-back
// growth must leave no page of the undone tail in the cache.
class PageCacheTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (!prepareSqlite()) GTEST_SKIP() << "SQLite was in use before this test: the default page cache stays";
        ASSERT_EQ(sqlite3_open((folder_ / "cache.db").c_str(), &db), SQLITE_OK);
        run("PRAGMA journal_mode=WAL");
        // A negative cache_size is in KiB, so about 8 MiB, which leaves room for the rolled-back
        // batch to sit in the cache where cacheBytes measures it.
        run("PRAGMA cache_size=-8192");
        run("CREATE TABLE Lines (k TEXT, product INTEGER, quantity INTEGER)");
        run("CREATE INDEX Lines_k ON Lines (k)");
        run("CREATE INDEX Lines_product ON Lines (product)");
    }
    void TearDown() override {
        sqlite3_close(db);
        TempFolderTest::TearDown();
    }
    void run(const std::string &sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }
    void insert(int rows, int quantity) {
        sqlite3_stmt *statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Lines VALUES (?, ?, ?)", -1, &statement, nullptr), SQLITE_OK);
        for (int i = 0; i < rows; ++i) {
            // A random number with 40 'x' of padding makes long keys that land all over the
            // Lines_k tree.
            const std::string key = std::to_string(random()) + std::string(40, 'x');
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // Products from 0 to 4999 spread the Lines_product index in the same way.
            sqlite3_bind_int(statement, 2, static_cast<int>(random() % 5000));
            sqlite3_bind_int(statement, 3, quantity);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    std::string text(const std::string &sql) {
        sqlite3_stmt *statement = nullptr;
        std::string value;
        // A statement that fails to prepare or returns no row gives an empty string.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }
    int cacheBytes() {
        int current = 0, highest = 0;
        // Only the current cache bytes of this connection are used; the last argument 0 leaves the
        // high-water mark as it is.
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0);
        return current;
    }
    sqlite3 *db = nullptr;
    // The fixed seed 7 gives the same key sequence, and so the same tree shapes, on every run.
    std::mt19937 random{7};
};

TEST_F(PageCacheTest, CommittedAndRolledBackGrowthLeaveTheFileWhole) {
    // Every committed row has quantity 1, so the quantity sum must equal the row count; any
    // rolled-back row that survived would add 1000 to it.
    int kept = 0;
    for (int round = 0; round < 6; ++round) {
        run("BEGIN");
        insert(3000, 1);
        run("COMMIT");
        kept += 3000;
        // Taken after the commit, so the baseline already includes the pages the committed rows
        // brought into the cache.
        const int before = cacheBytes();
        run("BEGIN");
        insert(4000, 1000);  // grows the file, then is undone
        // 4000 long-keyed rows in the table and its two indexes must add more than 500,000 bytes,
        // which shows the growth really lived in the cache.
        ASSERT_GT(cacheBytes(), before + 500'000);
        run("ROLLBACK");
        EXPECT_LT(cacheBytes(), before + 100'000);  // the undone pages left the cache
        run("BEGIN");
        insert(200, 1);  // reuses the page numbers the rollback gave back
        run("COMMIT");
        kept += 200;
    }
    EXPECT_EQ(text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(text("SELECT count(*) || '/' || sum(quantity) FROM Lines"), std::to_string(kept) + "/" + std::to_string(kept));
    // What another connection reads from the file agrees.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "cache.db").c_str(), &other), SQLITE_OK);
    // Swapping lets text() run on the new connection, which reads the pages from the file, and
    // INDEXED BY forces the walk through Lines_k; swapping back leaves TearDown to close the
    // fixture's own connection.
    std::swap(db, other);
    EXPECT_EQ(text("SELECT count(*) FROM Lines INDEXED BY Lines_k WHERE k > ''"), std::to_string(kept));
    std::swap(db, other);
    sqlite3_close(other);
}

}  // namespace
