/*
 * Tests of the Get request. The admin session names a record kind and sends a key, reads an int32
 * status, and on success unpacks the record form from the same connection. Every field is read in
 * the order the server writes it, so a test that skips a field would misread everything after it.
 * The cases cover a product with its rows per branch, refused misses, a sales order, barcode and
 * transfer summaries, who may read a message and how new ones are counted, and label settings.
 */
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"
#include "tests/handlers/record_fixture.h"

namespace {

using GetRequests = RecordFixture;

TEST_F(GetRequests, ProductComesWithItsRowsAndTheirBranchNames) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{south, 4}, {north, 6}});
    Branch east;
    east.name = "東倉";
    // East is added after the product exists, so the product gains a third row with quantity 0 and
    // the reply lists three rows, not two.
    ASSERT_GT(insertBranch(*admin, east), 0);

    requestRecord(*admin, Get, "Product", [&](WWWconnection &c) { putInt32(c, pen); });
    ASSERT_EQ(getInt32(*admin), Ok);
    Product product;
    unpackProduct(product, *admin);
    EXPECT_EQ(product.name, "原子筆");
    // The product's total is the sum of its rows: 4 in south plus 6 in north gives 10.
    EXPECT_EQ(product.quantity, 10);
    ASSERT_EQ(getInt32(*admin), 3);
    // The rows come back in the product's own order, south and north as given to addProduct and
    // then east appended, and each row is preceded by its branch's name as text.
    const std::pair<const char *, std::int32_t> expected[] = {{"南倉", 4}, {"北倉", 6}, {"東倉", 0}};
    for (auto [name, quantity] : expected) {
        EXPECT_EQ(getText(*admin), name);
        BranchInfo row;
        unpackBranchInfo(row, *admin);
        EXPECT_EQ(row.quantity, quantity) << name;
    }
    // Every byte of the reply has been read, so nothing follows the last row.
    EXPECT_EQ(admin->inputPosition, admin->inputLength);
}

TEST_F(GetRequests, RecordsByOidAndTheirMisses) {
    Employee employee;
    EXPECT_EQ(getRecord(*admin, "Employee", server->adminOid(), employee, unpackEmployee), Ok);
    EXPECT_EQ(employee.id, "ADMIN");
    EXPECT_EQ(employee.password, "") << "the stored hash never leaves the server";

    Branch branch;
    EXPECT_EQ(getRecord(*admin, "Branch", north, branch, unpackBranch), Ok);
    EXPECT_EQ(branch.po, "PN");

    const struct {
        const char *name;
        std::int32_t key;
    } misses[] = {{"Branch", 9999}, {"Supplier", north}, {"branch", north}, {"Nothing", north}, {"PO", 0}};
    for (const auto &miss : misses) {
        requestRecord(*admin, Get, miss.name, [&](WWWconnection &c) { putInt32(c, miss.key); });
        EXPECT_EQ(getInt32(*admin), Refused) << miss.name << " " << miss.key;
    }
}

TEST_F(GetRequests, SalesOrderAnswersTheServerClockInPlaceOfOk) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 5}});
    const DocumentReply made = insertSO(*admin, sale(north, {{1, pen, 0}}));
    ASSERT_GT(made.status, 0);
    SO order;
    requestRecord(*admin, Get, "SO", [&](WWWconnection &c) { putInt32(c, made.status); });
    // Where the other kinds answer Ok, this reply's first int32 is a positive value; the header
    // follows it.
    EXPECT_GT(getInt32(*admin), 0);
    unpackSOHeader(order, *admin);
    EXPECT_EQ(order.id, 1);
    EXPECT_EQ(order.branch, north);
}

TEST_F(GetRequests, ProductSummariesForSalesPurchasesAndTransfers) {
    const std::int32_t pen = addProduct("原子筆", "4710001", {{north, 7}, {south, 3}}, 1.5f, 2.25);
    struct Case {
        const char *key;
        std::int32_t branch;
        const char *barcode;
        std::int32_t status;
        std::int32_t quantity;
        float price;
    };
    // Prices come from addProduct's 1.5 and 2.25: every branch (key 0) gives the total 7 + 3 = 10
    // with 1.5, while one branch gives that branch's stock with 2.25, except under BP.
    const Case cases[] = {
        {"BS", 0, "4710001", Ok, 10, 1.5f},      // every branch: total and purchase cost
        {"BS", north, "4710001", Ok, 7, 2.25f},  // one branch: its stock and the average
        {"BP", south, "4710001", Ok, 3, 1.5f},
        {"BS", 9999, "4710001", Ok, 0, 2.25f},   // no row for that branch
        {"BS", north, "", Refused, 0, 0},        // an empty barcode names nothing
        {"BP", north, "x' OR '1'='1", Refused, 0, 0},
        {"BP", north, "4710002", Refused, 0, 0},
    };
    for (const Case &c : cases) {
        const SummaryReply reply = getByBarcode(*admin, c.key, c.branch, c.barcode);
        EXPECT_EQ(reply.status, c.status) << c.key << " " << c.barcode;
        // A refused reply carries no summary to check.
        if (reply.status != Ok) continue;
        EXPECT_EQ(reply.summary.oid, pen);
        EXPECT_EQ(reply.summary.name, "原子筆");
        EXPECT_EQ(reply.summary.quantity, c.quantity) << c.key << " " << c.branch;
        EXPECT_EQ(reply.summary.price, c.price) << c.key << " " << c.branch;
    }

    // The quantity is the first branch's stock, south's 3; the price 2.25 comes only when the
    // second branch exists, as the 9999 case below answers 0.
    const SummaryReply both = getForTransfer(*admin, pen, south, north);
    EXPECT_EQ(both.status, Ok);
    EXPECT_EQ(both.summary.quantity, 3);
    EXPECT_EQ(both.summary.price, 2.25f);
    const SummaryReply noReceiver = getForTransfer(*admin, pen, north, 9999);
    EXPECT_EQ(noReceiver.summary.quantity, 7);
    EXPECT_EQ(noReceiver.summary.price, 0.0f);
    EXPECT_EQ(getForTransfer(*admin, 9999, north, south).status, Refused);
}

// Returns the count the server answers in place of a status, read from the same connection.
std::int32_t newMessages(WWWconnection &client, std::int32_t employee) {
    requestRecord(client, Get, "EmpMsgCheck", [&](WWWconnection &c) { putInt32(c, employee); });
    return getInt32(client);
}

TEST_F(GetRequests, MessagesAreReadOnlyByTheirPartiesAndCountedForTheReceiver) {
    const std::int32_t amy = server->addEmployee("AMY", "PW");
    const std::int32_t bob = server->addEmployee("BOB", "PW");
    // Messages of the same second as the last reading do not count as new.
    server->withDatabase([&](zelboDatabase &db) {
        Employee receiver = *loadRecord<Employee>(db, bob);
        // Moving the last reading 10 seconds back puts both messages sent below after it, so they
        // can count as new.
        receiver.messageDate -= 10;
        updateRecord(db, receiver);
    });
    auto amyClient = server->login("AMY", "PW");
    auto bobClient = server->login("BOB", "PW");

    EmpMsg toBob;
    toBob.message = "明天盤點";
    toBob.to = bob;
    const std::int32_t privateNote = insertMaster(*amyClient, "EmpMsg", toBob, packEmpMsg);
    EmpMsg toAll;
    toAll.message = "大家好";
    toAll.from = bob;  // the sender is the session's employee, whatever the form says
    const std::int32_t notice = insertMaster(*amyClient, "EmpMsg", toAll, packEmpMsg);
    ASSERT_GT(privateNote, 0);
    ASSERT_GT(notice, 0);
    EXPECT_EQ(stored<EmpMsg>(notice).from, amy);

    EXPECT_EQ(newMessages(*amyClient, amy), 0) << "own messages are not new";
    // Bob counts both: the note addressed to him and the notice, whose receiver was left as the
    // form's default.
    EXPECT_EQ(newMessages(*bobClient, bob), 2);
    EXPECT_EQ(newMessages(*amyClient, bob), 0) << "only the session's own count";

    EmpMsg read;
    EXPECT_EQ(getRecord(*bobClient, "EmpMsg", privateNote, read, unpackEmpMsg), Ok);
    EXPECT_EQ(read.message, "明天盤點");
    // The administrator is neither sender nor receiver of the private note, but may read the
    // notice.
    EXPECT_EQ(getRecord(*admin, "EmpMsg", privateNote, read, unpackEmpMsg), Refused);
    EXPECT_EQ(getRecord(*admin, "EmpMsg", notice, read, unpackEmpMsg), Ok);
}

TEST_F(GetRequests, LabelSettingsIgnoreTheKey) {
    BarcodeSetup setup;
    // 123456 names nothing, yet the settings still come back; a positive col shows a filled record
    // was read.
    requestRecord(*admin, Get, "BarcodeSetup", [](WWWconnection &c) { putInt32(c, 123456); });
    ASSERT_EQ(getInt32(*admin), Ok);
    unpackBarcodeSetup(setup, *admin);
    EXPECT_GT(setup.col, 0);
}

}  // namespace
