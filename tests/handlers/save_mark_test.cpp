/*
 * Exercises the server's save-mark requests through a running test server: a session sets a mark
 * for its next write, makes that write, then looks the mark up to learn the table, record,
 * document number and kind of write it named, and the last later write to that record. The tests
 * cover each kind of write, refused writes, marks replaced or ended with their session, and
 * malformed, reused and unknown marks. They also cover hand-built malformed requests, later writes
 * by another employee, and the query plans of both lookups. A mark must be set before the write it
 * names, and each lookup follows that write.
 */
#include "common/db/sql_statement.h"
#include "common/protocol/save_mark.h"
#include "common/protocol/transport.h"
#include "common/wire/record_forms.h"
#include "server/journal/write_journal.h"
#include "tests/handlers/record_fixture.h"
#include "tests/server_support/save_mark_client.h"
#include "tests/server_support/test_server.h"

#include <functional>

namespace {

using SaveMarks = RecordFixture;

// Every kind of write, marked, is found by its mark with what it made.
TEST_F(SaveMarks, AMarkedWriteIsFoundWithWhatItMade) {
    // The pen starts with nothing in north; the purchase of 50 that follows gives every later sale
    // its stock.
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}});
    // This setup purchase takes a number first, so the marked purchase case below expects the next
    // one, PN13.
    ASSERT_GT(insertPO(*admin, purchase(north, {{2.0f, 50, pen}})).status, 0);  // PN12
    const std::int32_t sold = insertSO(*admin, sale(north, {{1, pen, 0}})).status;  // SN1
    Supplier maker;
    maker.name = "將歇業";
    // This supplier exists only for the supplier delete case. Its code is read now, before that
    // case removes the row, and the finding must report it as the number.
    const std::int32_t closing = insertMaster(*admin, "Supplier", maker, packSupplier);
    const std::string closingCode = stored<Supplier>(closing).id;
    ASSERT_GT(sold, 0);
    ASSERT_GT(closing, 0);

    // Each case pairs one write with the table, number and kind of write its finding must report;
    // the adjustment has no number, so its finding's number is empty.
    struct Case {
        const char *name;
        std::function<std::int32_t()> write;  // the oid written, or a negative status
        std::string table;
        std::string number;
        std::int32_t code;
    };
    // The cases run in order and share records: sale update and sale cancel both act on sold, so
    // the cancel must come after the update.
    const Case cases[] = {
        {"purchase insert", [&] { return insertPO(*admin, purchase(north, {{3.0f, 5, pen}})).status; }, "PO",
         "PN13", Insert},
        {"sale insert", [&] { return insertSO(*admin, sale(north, {{2, pen, 0}})).status; }, "SO", "SN2", Insert},
        {"sale update",
         [&] { return updateSO(*admin, sold, sale(north, {{3, pen, 0}})).status == Ok ? sold : Refused; }, "SO",
         "SN1", Update},
        {"sale cancel", [&] { return cancelDocument(*admin, "SO", sold).status == Ok ? sold : Refused; }, "SO",
         "SN1", Delete},
        {"adjustment", [&] { return insertStock(*admin, adjustment(pen, north, -1)); }, "Stock", "", Insert},
        {"supplier delete", [&] { return deleteRecord(*admin, "Supplier", closing) == Ok ? closing : Refused; },
         "Supplier", closingCode, Delete},
        {"password change",
         [&] {
             // The password change writes the admin's own employee row, which the finding reports
             // under the number ADMIN.
             return sendChangePassword(*admin, server->adminPassword(), "NEWPW") == Ok ? server->adminOid() : Refused;
         },
         "Employee", "ADMIN", ChangePassword},
    };
    // Each case sets a fresh mark just before its write, so each finding reflects exactly one
    // write.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = freshSaveMark();
        ASSERT_EQ(markNextWrite(*admin, mark), Ok);
        const std::int32_t oid = c.write();
        ASSERT_GE(oid, 0);
        const SaveMarkFinding found = findMark(*admin, mark);
        ASSERT_TRUE(found.stored);
        EXPECT_EQ(found.table, c.table);
        EXPECT_EQ(found.oid, oid);
        EXPECT_EQ(found.number, c.number);
        EXPECT_EQ(found.write, c.code);
        // No later write has touched the record, so the finding reports 0, an empty name and a
        // date of -1.
        EXPECT_EQ(found.later, 0);
        EXPECT_EQ(found.laterBy, "");
        EXPECT_EQ(found.laterDate, -1);
    }
}

// A refused write takes the mark all the same and leaves it unstored: the
// write after it goes unmarked.
TEST_F(SaveMarks, ARefusedWriteLeavesNoMark) {
    // Ten pens in north: the 11-piece sale case falls short, while each 1-piece sale after a case
    // succeeds.
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    Supplier edited = stored<Supplier>(supplier);
    // Lowering the version makes the update stale against the stored supplier.
    --edited.version;
    struct Case {
        const char *name;
        std::function<std::int32_t()> write;
    };
    const Case cases[] = {
        {"sale short of stock", [&] { return insertSO(*admin, sale(north, {{11, pen, 0}})).status; }},
        {"stale version", [&] { return updateMaster(*admin, "Supplier", supplier, edited, packSupplier); }},
        {"cancel of nothing", [&] { return cancelDocument(*admin, "SO", 9999).status; }},
        {"wrong old password", [&] { return sendChangePassword(*admin, "WRONG", "NEWPW"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = freshSaveMark();
        ASSERT_EQ(markNextWrite(*admin, mark), Ok);
        ASSERT_LT(c.write(), 0);
        // This successful write would carry the mark if the refused write had left it pending, so
        // the unstored mark shows the refusal used it up.
        ASSERT_GT(insertSO(*admin, sale(north, {{1, pen, 0}})).status, 0);
        EXPECT_FALSE(findMark(*admin, mark).stored);
    }
}

TEST_F(SaveMarks, AMarkNamesTheSessionsNextWriteOnly) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    const std::string mark = freshSaveMark();
    ASSERT_EQ(markNextWrite(*admin, mark), Ok);
    auto other = server->login();
    // Another session writes between the mark and the admin's first write, to show a mark follows
    // only its own session.
    const std::int32_t othersSale = insertSO(*other, sale(north, {{1, pen, 0}})).status;
    const std::int32_t first = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    const std::int32_t second = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    ASSERT_GT(othersSale, 0);
    // Two distinct sales by the marked session; the finding must name the first, not the later
    // one.
    ASSERT_GT(second, first);
    EXPECT_EQ(findMark(*admin, mark).oid, first) << "another session's write is not this one's";
    EXPECT_EQ(findMark(*other, mark).oid, first) << "any session may ask";

    const std::string replaced = freshSaveMark();
    const std::string replacing = freshSaveMark();
    ASSERT_EQ(markNextWrite(*admin, replaced), Ok);
    // The second mark replaces the first before any write, so only it is stored.
    ASSERT_EQ(markNextWrite(*admin, replacing), Ok);
    const std::int32_t third = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    EXPECT_FALSE(findMark(*admin, replaced).stored);
    EXPECT_EQ(findMark(*admin, replacing).oid, third);

    const std::string beforeLogout = freshSaveMark();
    ASSERT_EQ(markNextWrite(*admin, beforeLogout), Ok);
    // A mark still pending at logout is dropped; the new session's write does not carry it.
    ASSERT_TRUE(sendLogout(*admin));
    admin = server->login();
    ASSERT_GT(insertSO(*admin, sale(north, {{1, pen, 0}})).status, 0);
    EXPECT_FALSE(findMark(*admin, beforeLogout).stored) << "a mark ends with its session";
}

TEST_F(SaveMarks, MalformedReusedAndUnknownMarks) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    const std::string good = freshSaveMark();
    // Each row differs from a fresh mark in length, letter case or alphabet.
    const struct {
        const char *name;
        std::string mark;
    } malformed[] = {
        {"empty", ""},
        {"short", good.substr(1)},
        {"long", good + "0"},
        {"upper case", "0123456789ABCDEF0123456789abcdef"},
        {"not hex", "0123456789abcdeg0123456789abcdef"},
    };
    for (const auto &c : malformed) {
        SCOPED_TRACE(c.name);
        const std::string kept = freshSaveMark();
        ASSERT_EQ(markNextWrite(*admin, kept), Ok);
        EXPECT_EQ(markNextWrite(*admin, c.mark), Refused);
        ASSERT_GT(insertSO(*admin, sale(north, {{1, pen, 0}})).status, 0);
        EXPECT_FALSE(findMark(*admin, kept).stored) << "a refused mark replaces the one kept";
        EXPECT_FALSE(findMark(*admin, c.mark).stored);
    }
    EXPECT_FALSE(findMark(*admin, freshSaveMark()).stored) << "unknown";

    // A mark a committed write carries refuses the next write it marks, in
    // any session, and keeps naming the first.
    const std::string used = freshSaveMark();
    ASSERT_EQ(markNextWrite(*admin, used), Ok);
    const std::int32_t first = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    ASSERT_GT(first, 0);
    auto other = server->login();
    // Setting a reused mark succeeds in either session; the refusal comes only at the write it
    // marks.
    for (WWWconnection *session : {admin.get(), other.get()}) {
        ASSERT_EQ(markNextWrite(*session, used), Ok);
        // The stock row is read before the write so the check after can show the refused sale
        // changed nothing.
        const std::int32_t before = rowQuantity(pen, north);
        EXPECT_EQ(insertSO(*session, sale(north, {{1, pen, 0}})).status, Refused);
        EXPECT_EQ(rowQuantity(pen, north), before) << "nothing stored";
        const SaveMarkFinding found = findMark(*session, used);
        EXPECT_EQ(found.oid, first);
        EXPECT_EQ(found.write, Insert);
    }

    // This request is built field by field (kind, mark, count of lines) to reach parser checks
    // that the markNextWrite helper never sends.
    putInt32(*admin, static_cast<std::int32_t>(SaveMarkKind::markNextWrite));
    putString(*admin, good);
    putInt32(*admin, -1);
    ASSERT_TRUE(sendRequest(*admin, SaveMark) && receivePacket(*admin));
    EXPECT_EQ(getInt32(*admin), Refused) << "a negative count of lines";
    putInt32(*admin, static_cast<std::int32_t>(SaveMarkKind::markNextWrite));
    putString(*admin, good);
    // Three lines are counted, but only one value follows.
    putInt32(*admin, 3);
    putInt32(*admin, 0);
    ASSERT_TRUE(sendRequest(*admin, SaveMark) && receivePacket(*admin));
    EXPECT_EQ(getInt32(*admin), Refused) << "more lines counted than sent";
    // A request holding nothing but an unknown kind.
    putInt32(*admin, 99);
    ASSERT_TRUE(sendRequest(*admin, SaveMark) && receivePacket(*admin));
    EXPECT_EQ(getInt32(*admin), Refused) << "no such kind";
    // After three refused raw requests the connection still serves a well-formed one.
    ASSERT_EQ(markNextWrite(*admin, good), Ok) << "the session goes on";
}

// What became of the record since is the last later write, by whoever made
// it: here another employee changes, then cancels the order.
TEST_F(SaveMarks, LaterWritesOfTheRecordAreNamedWithTheirEmployee) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    const std::int32_t clerk = server->addEmployee("CLERK", "PW", 0, 0, "王小明");
    setRights(clerk, 0x7, 0, 0x18, 0x2);  // sales orders: use, update, cancel
    auto clerkSession = server->login("CLERK", "PW");
    const std::string mark = freshSaveMark();
    ASSERT_EQ(markNextWrite(*admin, mark), Ok);
    const std::int32_t sold = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    ASSERT_GT(sold, 0);
    // A second sale's writes come after the marked one, but belong to a different record.
    ASSERT_GT(insertSO(*admin, sale(north, {{1, pen, 0}})).status, 0) << "another record's writes do not count";

    // The clerk's update leaves the finding's own write as Insert and reports Update as the later
    // write, with the clerk's name and a date.
    ASSERT_EQ(updateSO(*clerkSession, sold, sale(north, {{2, pen, 0}})).status, Ok);
    SaveMarkFinding found = findMark(*admin, mark);
    EXPECT_EQ(found.write, Insert);
    EXPECT_EQ(found.later, Update);
    EXPECT_EQ(found.laterBy, "王小明");
    EXPECT_GT(found.laterDate, 0);

    // After the update and then the cancel, the finding reports only the last later write, Delete;
    // the record's oid and number stay the same.
    ASSERT_EQ(cancelDocument(*clerkSession, "SO", sold).status, Ok);
    found = findMark(*admin, mark);
    EXPECT_EQ(found.oid, sold);
    EXPECT_EQ(found.number, "SN1");
    EXPECT_EQ(found.later, Delete);
    EXPECT_EQ(found.laterBy, "王小明");
    EXPECT_GT(found.laterDate, 0);
}

TEST_F(SaveMarks, LookupsUseTheirIndexes) {
    server->withDatabase([&](zelboDatabase &db) {
        // In SQLite's query plan, column 3 holds each step's text. SCAN marks a full table scan
        // and TEMP B-TREE a temporary sort, and either one means a lookup does not fully use an
        // index.
        for (const char *sql : {markedRowSql, laterRowSql}) {
            SCOPED_TRACE(sql);
            SqlStatement plan(db, std::string("EXPLAIN QUERY PLAN ") + sql);
            std::string detail;
            while (plan.step()) detail += plan.columnText(3) + "\n";
            EXPECT_EQ(detail.find("SCAN"), std::string::npos) << detail;
            EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << detail;
        }
    });
}

}  // namespace
