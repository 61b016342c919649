/*
 * Tests selectListPage directly, on a database built in a fresh temporary folder. Twenty-three
 * suppliers are listed by name and 23 orders newest first, with only three names and three dates
 * spread over them. Each page of five, from every start, must equal the matching slice of the
 * whole list read as one page of 1000. The total must equal the match count, including when pages
 * are read again and after rows are added and removed. Every read runs inside a transaction begun
 * and committed around it.
 */
#include "common/core/date_time.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_schema.h"
#include "server/list/list_indexes.h"
#include "server/list/list_paging.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace {

// Pages are cut from whichever end of the list is nearer; every page must
// still be the same slice of the one list order, ties included.
class ListPageEndsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-pages-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The database is opened by a relative name, so moving into the new folder keeps each
        // run's file apart. The old path is kept for TearDown.
        std::filesystem::current_path(folder_);
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        db.beginExclusive();
        installRecordSchema(db);
        ensureListIndexes(db);
        // Three names and three dates over 23 records: many ties for the oid to break.
        const char *names[] = {"乙", "甲", "丙"};
        for (int i = 0; i < 23; ++i) {
            // Supplier oids run 1 to 23 with the names in turn. Orders get oids 100 to 122, with
            // dates 86400 apart in three steps. So each name or date is shared by seven or eight
            // records, and the oid must settle their order.
            SqlStatement(db, "INSERT INTO Supplier (oid, id, name) VALUES (?, ?, ?)").bindAll(i + 1, i, names[i % 3]).run();
            SqlStatement(db, "INSERT INTO PO (oid, id, transDate) VALUES (?, ?, ?)")
                .bindAll(100 + i, i, dbDateTime(1700000000 + (i % 3) * 86400))
                .run();
        }
        db.commit();
    }
    void TearDown() override {
        // The database is closed before leaving and removing the folder that holds its file.
        db.close();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // The reference order: one page large enough for every record.
    std::vector<std::int32_t> everything(const ListSelection &selection) {
        db.beginExclusive();
        const ListPage page = selectListPage(db, selection, 0, 1000);
        db.commit();
        return page.oids;
    }

    zelboDatabase db;
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

TEST_F(ListPageEndsTest, EveryPageIsTheSliceOfTheWholeOrderFromEitherEnd) {
    SqlQuery year;
    year.append("t.\"transDate\" BETWEEN ?", std::int64_t{1600000000}).append(" AND ?", std::int64_t{1800000000});
    for (const ListSelection &selection : {ListSelection{"Supplier", {}, byName}, ListSelection{"PO", year, newestFirst}}) {
        SCOPED_TRACE(std::string(selection.table));
        const std::vector<std::int32_t> whole = everything(selection);
        ASSERT_EQ(whole.size(), 23u);
        // Starts 23 and 24 lie past the end, so the page is empty while the total stays 23. Start
        // 21 gives only positions 21 and 22.
        for (std::int32_t start = 0; start <= 24; ++start) {
            SCOPED_TRACE(start);
            db.beginExclusive();
            const ListPage page = selectListPage(db, selection, start, 5);
            db.commit();
            EXPECT_EQ(page.total, 23);
            const auto from = whole.begin() + std::min<std::int32_t>(start, 23);
            const auto to = whole.begin() + std::min<std::int32_t>(start + 5, 23);
            EXPECT_EQ(page.oids, std::vector<std::int32_t>(from, to));
        }
    }
}

// Reads remember how many records a list matches while the data stays as it
// was: pages read again, in turn, and after a change must still be the
// slices of the order.
TEST_F(ListPageEndsTest, PagesReadAgainAndAfterAChangeAreTheSlicesOfTheOrder) {
    SqlQuery year;
    year.append("t.\"transDate\" BETWEEN ?", std::int64_t{1600000000}).append(" AND ?", std::int64_t{1800000000});
    for (const ListSelection &selection : {ListSelection{"Supplier", {}, byName}, ListSelection{"PO", year, newestFirst}}) {
        SCOPED_TRACE(std::string(selection.table));
        const auto walk = [&](const char *how, std::int32_t step) {
            SCOPED_TRACE(how);
            const std::vector<std::int32_t> whole = everything(selection);
            for (std::int32_t start = 0; start <= static_cast<std::int32_t>(whole.size()); start += step) {
                SCOPED_TRACE(start);
                // These are read transactions, where the first test used exclusive ones.
                db.beginRead();
                const ListPage page = selectListPage(db, selection, start, 5);
                db.commit();
                EXPECT_EQ(page.total, static_cast<std::int32_t>(whole.size()));
                const auto from = whole.begin() + std::min<std::size_t>(start, whole.size());
                const auto to = whole.begin() + std::min<std::size_t>(start + 5, whole.size());
                EXPECT_EQ(page.oids, std::vector<std::int32_t>(from, to));
            }
        };
        walk("each start", 1);
        walk("each start again", 1);
        // Step 5 reads consecutive pages, each starting where the last one ended.
        walk("page after page", 5);
        // Records that sort into the middle of the list, and two gone.
        db.beginExclusive();
        const bool suppliers = selection.table == "Supplier";
        for (int i = 0; i < 4; ++i) {
            if (suppliers) SqlStatement(db, "INSERT INTO Supplier (oid, id, name) VALUES (?, ?, ?)").bindAll(50 + i, 50 + i, "甲").run();
            else
                SqlStatement(db, "INSERT INTO PO (oid, id, transDate) VALUES (?, ?, ?)")
                    .bindAll(150 + i, 50 + i, dbDateTime(1700000000 + 86400))
                    .run();
        }
        // Four rows added and two removed leave 25 records. walk compares against a whole list
        // read afresh.
        SqlStatement(db, suppliers ? "DELETE FROM Supplier WHERE oid IN (5, 8)" : "DELETE FROM PO WHERE oid IN (105, 108)").run();
        db.commit();
        walk("after a change", 1);
        walk("page after page after a change", 5);
    }
}

}  // namespace
