// The power cut of the durability tests keeps what a sync covered and
// nothing else.
#include "tests/db/temp_folder.h"
#include "tests/fault_vfs/fault_injection_vfs.h"

#include <sqlite3.h>

namespace {

// Fixture whose connections all open power.db in the temp folder, so a connection opened after the
// power cut reads only what survived on disk.
class FaultInjectionVfsTest : public TempFolderTest {
protected:
    sqlite3 *open() {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open((folder_ / "power.db").c_str(), &db), SQLITE_OK);
        return db;
    }
    // ASSERT_EQ in a void helper only leaves the helper, not the test; the failing SQL and
    // SQLite's error text go into the message.
    static void run(sqlite3 *db, const char *sql) {
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    }
    // Joins every v of t with commas, for example "1,2"; an empty table makes group_concat return
    // NULL, which becomes "".
    static std::string values(sqlite3 *db) {
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT group_concat(v, ',') FROM t", -1, &select, nullptr);
        std::string text = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_text(select, 0)
                               ? reinterpret_cast<const char *>(sqlite3_column_text(select, 0))
                               : "";
        sqlite3_finalize(select);
        return text;
    }
};

TEST_F(FaultInjectionVfsTest, APowerCutKeepsWhatASyncCoveredAndLosesTheRest) {
    {
        FaultInjectionVfs vfs;
        sqlite3 *db = open();
        run(db, "PRAGMA journal_mode=WAL");
        run(db, "PRAGMA synchronous=FULL");
        run(db, "CREATE TABLE t(v)");
        run(db, "INSERT INTO t VALUES (1)");  // synced at commit
        run(db, "PRAGMA synchronous=OFF");
        run(db, "INSERT INTO t VALUES (2)");  // never synced
        EXPECT_EQ(values(db), "1,2");
        // After the cut the insert of 3 must fail instead of returning SQLITE_OK.
        vfs.cutPower();
        EXPECT_NE(sqlite3_exec(db, "INSERT INTO t VALUES (3)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);  // its closing checkpoint fails too
        // Only the commit of 1 ran under synchronous=FULL, so dropping unsynced writes leaves the
        // file holding row 1 alone.
        vfs.dropUnsyncedWrites();
    }
    // Reopened outside the block that held the fault-injecting VFS.
    sqlite3 *db = open();
    EXPECT_EQ(values(db), "1");
    sqlite3_close(db);
}

}  // namespace
