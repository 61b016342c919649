#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "tests/db/temp_folder.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <thread>

namespace {

class StatementReuseTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        db.execute("CREATE TABLE Numbers (n INTEGER)");
        for (int n = 1; n <= 3; ++n) SqlStatement(db, "INSERT INTO Numbers (n) VALUES (?)").bind(1, n).run();
    }
    zelboDatabase db;
};

constexpr const char *byValue = "SELECT n FROM Numbers WHERE n >= ? ORDER BY n";

TEST_F(StatementReuseTest, AReusedStatementStartsOverWithoutTheOldBindings) {
    sqlite3_stmt *first = nullptr;
    {
        SqlStatement select(db, byValue);
        select.bind(1, 2);
        ASSERT_TRUE(select.step());  // left in the middle of its rows
        EXPECT_EQ(select.columnInt(0), 2);
        first = select.handle();
    }
    SqlStatement again(db, byValue);
    EXPECT_EQ(again.handle(), first);  // the same prepared statement
    EXPECT_FALSE(again.step());        // n >= NULL: nothing, so no binding survived
    again.reset();
    again.bind(1, 1);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.columnInt(0), 1);  // from the first row again
}

TEST_F(StatementReuseTest, TheSameTextTwiceAtOnceGivesTwoIndependentStatements) {
    SqlStatement outer(db, byValue);
    outer.bind(1, 1);
    std::vector<std::pair<int, int>> pairs;
    while (outer.step()) {
        SqlStatement inner(db, byValue);
        EXPECT_NE(inner.handle(), outer.handle());
        inner.bind(1, outer.columnInt(0));
        while (inner.step()) pairs.emplace_back(outer.columnInt(0), inner.columnInt(0));
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}}));
}

TEST_F(StatementReuseTest, StatementsOutlivingACloseAreNotReusedAfterTheReopen) {
    auto survivor = std::make_unique<SqlStatement>(db, byValue);
    { SqlStatement idle(db, "SELECT count(*) FROM Numbers"); }
    db.close();
    survivor.reset();  // given back after the close: finalized, not kept
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    SqlStatement select(db, byValue);
    select.bind(1, 3);
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.columnInt(0), 3);
    SqlStatement count(db, "SELECT count(*) FROM Numbers");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 3);
}

// Marks a connection by a function only it knows: a connection opened
// later at the same address does not know it, as an address check would.
constexpr const char *lentMark = "lent_mark";

void markConnection(sqlite3 *connection) {
    const auto mark = [](sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_int(context, 1); };
    ASSERT_EQ(sqlite3_create_function(connection, lentMark, 0, SQLITE_UTF8, nullptr, mark, nullptr, nullptr),
              SQLITE_OK);
}

bool isMarked(sqlite3 *connection) {
    sqlite3_stmt *probe = nullptr;
    const bool known =
        sqlite3_prepare_v2(connection, (std::string("SELECT ") + lentMark + "()").c_str(), -1, &probe, nullptr) ==
        SQLITE_OK;
    sqlite3_finalize(probe);
    return known;
}

// Read connections run without SQLite's own mutex: one whose statement is
// still out after its read ended must serve no other read meanwhile.
TEST_F(StatementReuseTest, AStatementOutlivingItsReadKeepsItsConnectionFromOtherReads) {
    db.beginRead();
    markConnection(db.handle());
    std::optional<SqlStatement> kept;
    kept.emplace(db, byValue);
    kept->bind(1, 1);
    ASSERT_TRUE(kept->step());
    ASSERT_TRUE(isMarked(sqlite3_db_handle(kept->handle())));
    db.commit();  // the read ends with the statement still out

    const auto countNumbers = [&] {
        db.beginRead();
        EXPECT_FALSE(isMarked(db.handle()));
        SqlStatement count(db, "SELECT count(*) FROM Numbers");
        EXPECT_TRUE(count.step());
        EXPECT_EQ(count.columnInt(0), 3);
        db.commit();
    };
    std::thread other(countNumbers);
    other.join();
    countNumbers();

    kept.reset();  // back at last, on a thread whose read has ended
    countNumbers();
    db.close();
}

}  // namespace
