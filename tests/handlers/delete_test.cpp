/*
 * Tests removing records. Deleting or cancelling a document marks it cancelled and reverses its
 * stock and cost effects once. A cancel that would take a branch row below zero changes nothing
 * and says why. Master records go only when nothing refers to them, and a message only at its
 * sender's request.
 */
#include "common/db/sql_statement.h"
#include "common/wire/record_forms.h"
#include "tests/handlers/record_fixture.h"

namespace {

using Deletes = RecordFixture;

TEST_F(Deletes, CancelledPurchaseOrderGivesBackStockAndCostOnce) {
    // Starts with 10 in the north branch and an average cost of 2.0, which the cancel must
    // restore.
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}}, 1.0f, 2.0);
    const DocumentReply made = insertPO(*admin, purchase(north, {{4.0f, 10, pen}}));
    ASSERT_GT(made.status, 0);
    const std::int32_t clerk = server->addEmployee("CLERK", "PW");
    setRights(clerk, 0xFF, 0, 0, 1);  // may cancel purchase orders
    auto canceller = server->login("CLERK", "PW");

    // The fourth argument names ADMIN, yet the cancel is recorded under the clerk.
    EXPECT_EQ(deleteRecord(*canceller, "PO", made.status, server->adminOid()), Ok);
    EXPECT_EQ(stored<Product>(pen).quantity, 10);
    // Buying 10 at 4.0 raised the average; cancelling brings back exactly 10 at 2.0.
    EXPECT_DOUBLE_EQ(stored<Product>(pen).averageCost, 2.0);
    EXPECT_EQ(rowQuantity(pen, north), 10);
    const PO cancelled = stored<PO>(made.status);
    EXPECT_TRUE(cancelled.cancel);
    EXPECT_EQ(cancelled.employee, clerk) << "the canceller is the session's employee";
    EXPECT_EQ(cancelled.pItems.size(), 1u);
    EXPECT_EQ(cancelled.id, 12);

    // A second delete is refused rather than reversing the stock twice. Oid 9999 does not exist.
    EXPECT_EQ(deleteRecord(*admin, "PO", made.status), Refused);
    EXPECT_EQ(stored<Product>(pen).quantity, 10);
    EXPECT_EQ(deleteRecord(*admin, "PO", 9999), Refused);
}

TEST_F(Deletes, CancelsThatWouldTakeARowBelowZeroChangeNothing) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}, {south, 0}});
    const std::int32_t ink = addProduct("墨水", "P2", {{north, 0}, {south, 0}});
    const DocumentReply bought = insertPO(*admin, purchase(north, {{1.0f, 5, ink}, {1.0f, 5, pen}}));
    const DocumentReply moved = insertShift(*admin, transfer(north, south, {{5, ink}}));
    ASSERT_GT(bought.status, 0);
    ASSERT_GT(moved.status, 0);
    // Ink: 5 bought in the north, all 5 moved south, then 2 sold there.
    ASSERT_GT(insertSO(*admin, sale(south, {{2, ink, 0}})).status, 0);

    // The purchase's first line could be reversed, its second not: all stays.
    ASSERT_GT(insertSO(*admin, sale(north, {{1, pen, 0}})).status, 0);
    const Product inkBefore = stored<Product>(ink);
    const DocumentReply purchaseCancel = cancelDocument(*admin, "PO", bought.status);
    EXPECT_EQ(purchaseCancel.status, Refused);
    EXPECT_NE(purchaseCancel.text.find("沒有足夠庫存"), std::string::npos) << "the refusal says why";
    const DocumentReply transferCancel = cancelDocument(*admin, "Shift", moved.status);
    EXPECT_EQ(transferCancel.status, Refused);
    // The south branch holds 3 of the 5 it received, so it is short by 2.
    EXPECT_EQ(transferCancel.text, "墨水 沒有足夠庫存, 欠2件") << "the receiving branch sold 2 of the 5";
    // The whole product record is unchanged.
    EXPECT_EQ(stored<Product>(ink), inkBefore);
    EXPECT_FALSE(stored<PO>(bought.status).cancel);

    const DocumentReply sold = insertSO(*admin, sale(north, {{1, pen, 0}}));
    ASSERT_EQ(cancelDocument(*admin, "SO", sold.status).status, Ok);
    const DocumentReply again = cancelDocument(*admin, "SO", sold.status);
    EXPECT_EQ(again.status, Refused);
    EXPECT_EQ(again.text, "單據已注銷.");
    // An unknown document is refused with an empty text.
    EXPECT_EQ(cancelDocument(*admin, "SO", 99999).text, "") << "no such document: Refused alone";
}

TEST_F(Deletes, CancelledSaleTransferAndAdjustmentPutStockBack) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 5}, {south, 0}}, 1.0f, 3.0);
    server->withDatabase([&](zelboDatabase &db) {
        Product product = *loadRecord<Product>(db, pen);
        // The sale is then costed at 2.0.
        product.averageCost = 2.0;  // the sale is costed at 2.0
        updateRecord(db, product);
    });
    const DocumentReply sold = insertSO(*admin, sale(north, {{5, pen, 0}}));
    ASSERT_GT(sold.status, 0);
    server->withDatabase([&](zelboDatabase &db) {
        Product product = *loadRecord<Product>(db, pen);
        product.averageCost = 3.0;
        product.quantity = 5;
        // After the sale of all 5 from the north, this sets the second branch row to 5 directly.
        product.branchInfos[1].quantity = 5;
        updateRecord(db, product);
    });
    ASSERT_EQ(deleteRecord(*admin, "SO", sold.status), Ok);
    EXPECT_EQ(stored<Product>(pen).quantity, 10);
    // Returning 5 costed at 2.0 to 5 held at 3.0 gives (15 + 10) / 10 = 2.5. The north row gets
    // its 5 back.
    EXPECT_DOUBLE_EQ(stored<Product>(pen).averageCost, 2.5);
    EXPECT_EQ(rowQuantity(pen, north), 5);

    const DocumentReply moved = insertShift(*admin, transfer(north, south, {{2, pen}}));
    // Moving 2 from north to south and cancelling leaves both rows at 5.
    ASSERT_EQ(deleteRecord(*admin, "Shift", moved.status), Ok);
    EXPECT_EQ(rowQuantity(pen, north), 5);
    EXPECT_EQ(rowQuantity(pen, south), 5);

    const std::int32_t added = insertStock(*admin, adjustment(pen, south, 3));
    ASSERT_GT(added, 0);
    ASSERT_EQ(deleteRecord(*admin, "Stock", added), Ok);
    EXPECT_EQ(rowQuantity(pen, south), 5);
    EXPECT_EQ(stored<Product>(pen).quantity, 10);
    // The adjustment's record stays, marked cancelled, after its +3 is taken back.
    EXPECT_TRUE(stored<Stock>(added).cancel);
}

TEST_F(Deletes, MastersGoOnlyWhenNothingRefersToThem) {
    CustomerCategory group;
    group.name = "批發";
    const std::int32_t groupOid = insertMaster(*admin, "CustomerCategory", group, packCustomerCategory);
    Customer buyer;
    buyer.name = "王先生";
    buyer.category = groupOid;
    const std::int32_t busy = insertMaster(*admin, "Customer", buyer, packCustomer);
    const std::int32_t idle = insertMaster(*admin, "Customer", buyer, packCustomer);
    ASSERT_GT(insertSO(*admin, sale(north, {}, busy)).status, 0);
    // The sale refers to this customer, so it stays.
    EXPECT_EQ(deleteRecord(*admin, "Customer", busy), Refused);
    EXPECT_EQ(deleteRecord(*admin, "Customer", idle), Ok);
    // The second delete of the idle customer finds nothing.
    EXPECT_EQ(deleteRecord(*admin, "Customer", idle), Refused) << "gone";

    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 1}});
    // A branch is refused while products hold rows in it.
    EXPECT_EQ(deleteRecord(*admin, "Branch", north), Refused) << "products have rows there";
    EXPECT_EQ(deleteRecord(*admin, "Product", pen), Ok);
    std::int32_t rows = -1;
    server->withDatabase([&](zelboDatabase &db) {
        SqlStatement count(db, "SELECT count(*) FROM BranchInfo");
        count.step();
        rows = count.columnInt(0);
    });
    // Deleting the product removed its branch rows too.
    EXPECT_EQ(rows, 0);
    // An unknown table name is refused.
    EXPECT_EQ(deleteRecord(*admin, "Nothing", pen), Refused);
}

TEST_F(Deletes, OnlyTheSenderRemovesAMessage) {
    server->addEmployee("AMY", "PW");
    auto amy = server->login("AMY", "PW");
    EmpMsg note;
    note.message = "你好";
    note.to = server->adminOid();
    const std::int32_t oid = insertMaster(*amy, "EmpMsg", note, packEmpMsg);
    // ADMIN is refused even when naming AMY as the sender.
    EXPECT_EQ(deleteRecord(*admin, "EmpMsg", oid, stored<EmpMsg>(oid).from), Refused)
        << "naming the sender in the request is not being the sender";
    EXPECT_EQ(deleteRecord(*amy, "EmpMsg", oid), Ok);
    // Once removed, the message cannot be removed again.
    EXPECT_EQ(deleteRecord(*amy, "EmpMsg", oid), Refused);
}

}  // namespace
