/*
 * Checks zelboCursor over five ProductCategory rows. A select stores the matching oids in ids, and
 * first, next, prev and seek move a position through them and load the record there. at and locate
 * fetch a record by oid, and update and removeAllSelected write back through the database.
 */
#include "common/db/big5_collation.h"
#include "common/db/db_exception.h"
#include "common/db/zelbo_database.h"
#include "common/records/zelbo_cursor.h"
#include "tests/db/temp_folder.h"

namespace {

class CursorTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
        // Inserted out of name order; 丁 (U+4E01, Big5 A442) follows 乙
        // (U+4E59, Big5 A441) in Big5 but precedes it in Unicode.
        for (const char *name : {"丁", "B", "一", "😀", "乙"}) {
            ProductCategory category;
            category.name = name;
            category.id = name;
            // oids[i] is the oid of the i-th name above, so oids[1] is B and oids[4] is 乙 in the
            // tests below.
            oids.push_back(insertRecord(db, category));
        }
    }
    std::vector<std::string> names(zelboCursor<ProductCategory> &cursor) {
        std::vector<std::string> result;
        // Walks from the first record until next() returns null, so an empty selection yields an
        // empty list.
        for (auto *c = cursor.first(); c; c = cursor.next()) result.push_back(c->name);
        return result;
    }
    zelboDatabase db;
    std::vector<std::int32_t> oids;
};

TEST_F(CursorTest, OrderByNameFollowsBig5ByteOrder) {
    zelboCursor<ProductCategory> cursor(db);
    EXPECT_EQ(cursor.selectWhere("1", {}, "name COLLATE BIG5"), 5);
    EXPECT_EQ(names(cursor), (std::vector<std::string>{"B", "一", "乙", "丁", "😀"}));
    // Without the collation the names sort by UTF-8 bytes, so 丁 precedes 乙 and the four-byte emoji
    // comes last.
    cursor.selectWhere("1", {}, "name");
    EXPECT_EQ(names(cursor), (std::vector<std::string>{"B", "一", "丁", "乙", "😀"}));
    EXPECT_LT(compareBig5("b", "c"), 0);
    EXPECT_GT(compareBig5("b", "B"), 0);  // exact bytes, no case folding
    EXPECT_EQ(compareBig5("乙", "乙"), 0);
}

TEST_F(CursorTest, PositionFollowsFirstNextPrevAndSeek) {
    zelboCursor<ProductCategory> cursor(db);
    EXPECT_EQ(cursor.selectAll(), 5);
    EXPECT_EQ(cursor.getPosition(), 0);
    EXPECT_EQ(cursor->name, "丁");
    // prev() at position 0 and next() at the last position return null without moving the
    // position.
    EXPECT_EQ(cursor.prev(), nullptr);
    EXPECT_EQ(cursor.getPosition(), 0);
    EXPECT_EQ(cursor.next()->name, "B");
    EXPECT_EQ(cursor.getPosition(), 1);
    EXPECT_EQ(cursor.seek(4)->name, "乙");
    EXPECT_EQ(cursor.next(), nullptr);
    EXPECT_EQ(cursor.getPosition(), 4);
    EXPECT_EQ(cursor.prev()->name, "😀");
    EXPECT_EQ(cursor.getPosition(), 3);
    EXPECT_EQ(cursor.seek(5), nullptr);  // past the end: nothing moves
    EXPECT_EQ(cursor.seek(-1), nullptr);
    EXPECT_EQ(cursor.getPosition(), 3);
    EXPECT_EQ(cursor->name, "😀");
    EXPECT_EQ(cursor.first()->name, "丁");
    EXPECT_EQ(cursor.getPosition(), 0);
}

TEST_F(CursorTest, SelectWhereBindsItsValues) {
    zelboCursor<ProductCategory> cursor(db);
    // The second value is bound rather than spliced into the SQL, so it matches no id and only 一
    // is selected.
    EXPECT_EQ(cursor.selectWhere("name = ? OR id = ?", {std::string("一"), std::string("' OR 1=1 --")}), 1);
    EXPECT_EQ(cursor->oid, oids[2]);
    SqlQuery query("SELECT oid FROM ProductCategory WHERE name LIKE ?");
    query.params.push_back(std::string("%"));
    // append adds SQL text together with the value for its placeholder. LIKE '%' matches every
    // name, so only the oid after oids[3] is left, which is 乙.
    query.append(" AND oid > ?", std::int64_t{oids[3]});
    EXPECT_EQ(cursor.selectQuery(query), 1);
    EXPECT_EQ(cursor->name, "乙");
}

TEST_F(CursorTest, EmptySelectionHasNoCurrentRecord) {
    zelboCursor<ProductCategory> cursor(db);
    EXPECT_EQ(cursor.selectWhere("name = ?", {std::string("none")}), 0);
    EXPECT_EQ(cursor.current(), nullptr);
    EXPECT_EQ(cursor.first(), nullptr);
    // With no current record, operator-> throws instead of yielding null, and sortIds reports
    // false for an empty selection.
    EXPECT_THROW(cursor->name, dbException);
    EXPECT_FALSE(cursor.sortIds());
}

TEST_F(CursorTest, AtGivesNullForADeletedOrNullOidAndKeepsTheCursor) {
    zelboCursor<ProductCategory> cursor(db);
    cursor.selectAll();
    cursor.seek(2);
    ProductCategory doomed;
    doomed.oid = oids[1];
    removeRecord(db, doomed);
    EXPECT_EQ(cursor.at(oids[1]), nullptr);
    EXPECT_EQ(cursor.at(0), nullptr);
    EXPECT_EQ(cursor.getPosition(), 2);
    EXPECT_EQ(cursor->name, "一");
    // A successful at makes the fetched record current, as the oid check below shows. The failed
    // lookups above left the earlier record in place.
    EXPECT_EQ(cursor.at(oids[4])->name, "乙");
    EXPECT_EQ(cursor->oid, oids[4]);
    // A record deleted after the select reads as "no current record".
    cursor.selectAll();  // oids[1] is gone: index 1 is oids[2]
    doomed.oid = oids[2];
    removeRecord(db, doomed);
    EXPECT_EQ(cursor.seek(1), nullptr);
    EXPECT_THROW(cursor->name, dbException);
}

TEST_F(CursorTest, SortIdsIndexOfAndLocate) {
    zelboCursor<ProductCategory> cursor(db);
    cursor.selectWhere("1", {}, "name COLLATE BIG5");
    cursor.seek(3);
    // In BIG5 order position 3 is 丁. sortIds reorders ids ascending and resets the position to 0.
    ASSERT_TRUE(cursor.sortIds());
    EXPECT_EQ(cursor.ids, oids);  // ascending, whatever the selection order
    EXPECT_EQ(cursor.getPosition(), 0);
    EXPECT_EQ(cursor->name, "B");
    for (std::size_t i = 0; i < oids.size(); ++i) EXPECT_EQ(cursor.indexOf(oids[i]), static_cast<int>(i));
    EXPECT_EQ(cursor.indexOf(oids.back() + 1), -1);
    EXPECT_EQ(cursor.indexOf(0), -1);

    EXPECT_EQ(cursor.locate(oids[0])->name, "丁");
    EXPECT_EQ(cursor.getPosition(), 3);
    // Unlike seek and at, a locate that finds nothing clears the cursor: position -1 and no
    // current record.
    EXPECT_EQ(cursor.locate(9999), nullptr);
    EXPECT_EQ(cursor.getPosition(), -1);
    EXPECT_EQ(cursor.current(), nullptr);
}

TEST_F(CursorTest, UpdateAndRemoveThroughTheCursor) {
    zelboCursor<ProductCategory> cursor(db);
    cursor.selectWhere("id = ?", {std::string("B")});
    cursor->name = "改名";
    EXPECT_TRUE(cursor.update());
    EXPECT_EQ(loadRecord<ProductCategory>(db, oids[1])->name, "改名");
    // Selecting oids up to oids[2] takes the first three rows. removeAllSelected deletes them and
    // empties the selection, leaving two rows.
    cursor.selectWhere("oid <= ?", {std::int64_t{oids[2]}});
    cursor.removeAllSelected();
    EXPECT_EQ(cursor.count(), 0);
    EXPECT_EQ(cursor.selectAll(), 2);
}

}  // namespace
