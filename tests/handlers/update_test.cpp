/*
 * Drives the server's record and document update handlers through the fixture's sessions and
 * checks what each update stores or refuses. Master records go through updateMaster with a packing
 * function, products through updateProduct with per-branch rows, and purchase and sales orders
 * through updatePO and updateSO, whose replies carry a status and a text. Results are read back
 * with stored<T> and rowQuantity. Some tests first write a record straight through withDatabase to
 * set a version before the request. Several refusal checks also compare the stored state with what
 * it was before.
 */
#include "common/wire/record_forms.h"
#include "server/session/password_hash.h"
#include "tests/handlers/record_fixture.h"

namespace {

using Updates = RecordFixture;

// The version is set straight in the database to 5, so the first update carries 5, is accepted,
// and leaves 6.
TEST_F(Updates, VersionGuardsEveryStoredChange) {
    server->withDatabase([&](zelboDatabase &db) {
        Supplier maker = *loadRecord<Supplier>(db, supplier);
        maker.version = 5;
        updateRecord(db, maker);
    });
    Supplier edited = stored<Supplier>(supplier);
    edited.name = "新大同";
    EXPECT_EQ(updateMaster(*admin, "Supplier", supplier, edited, packSupplier), Ok);
    EXPECT_EQ(stored<Supplier>(supplier).version, 6);
    EXPECT_EQ(stored<Supplier>(supplier).name, "新大同");
    // Resending the record that was just accepted still carries 5 while 6 is stored, so the
    // version guard refuses it.
    EXPECT_EQ(updateMaster(*admin, "Supplier", supplier, edited, packSupplier), VersionMismatch);

    // 127 is chosen so the next stored change wraps: the test expects -128 after it, as a signed
    // 8-bit counter steps.
    server->withDatabase([&](zelboDatabase &db) {
        Branch branch = *loadRecord<Branch>(db, north);
        branch.version = 127;
        updateRecord(db, branch);
    });
    Branch renamed = stored<Branch>(north);
    renamed.name = "北區倉";
    renamed.oid = 4242;  // the identity is the key's
    EXPECT_EQ(updateMaster(*admin, "Branch", north, renamed, packBranch), Ok);
    EXPECT_EQ(stored<Branch>(north).version, -128);
    EXPECT_EQ(stored<Branch>(north).name, "北區倉");

    Supplier gone;
    gone.name = "歇業";
    // A record deleted after insertion answers NotFound rather than a version mismatch.
    const std::int32_t goneOid = insertMaster(*admin, "Supplier", gone, packSupplier);
    ASSERT_EQ(deleteRecord(*admin, "Supplier", goneOid), Ok);
    EXPECT_EQ(updateMaster(*admin, "Supplier", goneOid, gone, packSupplier), NotFound);
    // The version is brought up to the stored -128 so only the taken name can refuse this update;
    // the version staying -128 afterwards shows the refusal wrote nothing.
    renamed.version = -128;
    renamed.name = "南倉";
    EXPECT_EQ(updateMaster(*admin, "Branch", north, renamed, packBranch), Refused) << "the name is taken";
    EXPECT_EQ(stored<Branch>(north).version, -128);

    // Shift, Stock and an unknown table name are each refused through this request, whatever the
    // body.
    for (const char *table : {"Shift", "Stock", "Nothing"})
        EXPECT_EQ(updateMaster(*admin, table, north, renamed, packBranch), Refused) << table;
}

TEST_F(Updates, NewBranchOutdatesAProductBeingEditedElsewhere) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 40}}, 1.0f, 3.0);
    auto other = server->login();
    const Product readByBoth = stored<Product>(pen);

    Product first = readByBoth;
    first.name = "藍色原子筆";
    // Both sessions read the product at one version; this save bumps it, so the other session's
    // save, still carrying the old version, is refused and this name stays.
    EXPECT_EQ(updateProduct(*admin, pen, first, {{north, 0, 1}, {south, 0, 2}}), Ok);
    Product second = readByBoth;
    second.name = "紅色原子筆";
    EXPECT_EQ(updateProduct(*other, pen, second, {{north, 0, 1}, {south, 0, 2}}), VersionMismatch);
    EXPECT_EQ(stored<Product>(pen).name, "藍色原子筆");

    Product current = stored<Product>(pen);
    Branch east;
    east.name = "東倉";
    ASSERT_GT(insertBranch(*admin, east), 0);
    // Inserting a branch also outdates the product: a save carrying the version read just before
    // the insert is refused.
    EXPECT_EQ(updateProduct(*admin, pen, current, {{north, 0, 1}, {south, 0, 2}}), VersionMismatch);
}

TEST_F(Updates, ProductKeepsItsStockAndTakesOnlyMinimumStocks) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 30}, {south, 10}}, 1.0f, 3.0);
    Product edited = stored<Product>(pen);
    edited.quantity = 0;
    edited.averageCost = 99;
    edited.purchaseCost = 2.5f;
    edited.employee = 4242;
    // The rows are sent south first with quantity 999. The stored rows keep their own order and
    // quantities (30, 10), and the third values land by position: 7 goes to the first stored row,
    // north, and 8 to south.
    ASSERT_EQ(updateProduct(*admin, pen, edited, {{south, 999, 7}, {north, 999, 8}}), Ok);
    const Product saved = stored<Product>(pen);
    // The quantity stays the rows' sum, 30 + 10 = 40, and the average cost the stored 3.0, though
    // 0 and 99 were sent. The purchase cost 2.5 is taken, and the employee becomes the session's,
    // not the sent 4242.
    EXPECT_EQ(saved.quantity, 40);
    EXPECT_DOUBLE_EQ(saved.averageCost, 3.0);
    EXPECT_EQ(saved.purchaseCost, 2.5f);
    EXPECT_EQ(saved.employee, server->adminOid());
    ASSERT_EQ(saved.branchInfos.size(), 2u);
    EXPECT_EQ(saved.branchInfos[0], (BranchInfo{north, 30, 7}));
    EXPECT_EQ(saved.branchInfos[1], (BranchInfo{south, 10, 8}));
}

TEST_F(Updates, EmployeeKeepsPasswordUnlessANewOneIsSentAndKeepsItsMessageDate) {
    const std::int32_t clerk = server->addEmployee("CLERK", "OLD");
    const Employee before = stored<Employee>(clerk);
    Employee edited = before;
    // An empty password keeps the stored hash, and the sent messageDate of 5 is not taken.
    edited.password = "";
    edited.name = "新名";
    edited.messageDate = 5;
    ASSERT_EQ(updateMaster(*admin, "Employee", clerk, edited, packEmployee), Ok);
    EXPECT_EQ(stored<Employee>(clerk).password, before.password);
    EXPECT_EQ(stored<Employee>(clerk).messageDate, before.messageDate);

    // The first update bumped the version, so it is read again before the second update, which
    // would otherwise be refused.
    edited.version = stored<Employee>(clerk).version;
    edited.password = "NEW";
    ASSERT_EQ(updateMaster(*admin, "Employee", clerk, edited, packEmployee), Ok);
    // The stored password is a hash checked with verifyPassword, not the sent text.
    EXPECT_TRUE(verifyPassword(stored<Employee>(clerk).password, "NEW"));
}

// A product dialog reads the product; a purchase at a new price posts before
// the dialog saves its change of name: the save is refused, and the price
// the purchase left stays. A purchase at the price the product already had
// outdates no dialog.
TEST_F(Updates, APurchaseAtANewPriceOutdatesAProductBeingEdited) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}, {south, 0}}, 12.5f);
    Product edited = stored<Product>(pen);
    // The product starts at purchase cost 12.5; a purchase at 12.5 leaves its version, so the edit
    // read before the purchase still saves.
    ASSERT_GT(insertPO(*admin, purchase(north, {{12.5f, 2, pen}})).status, 0);
    edited.name = "藍色原子筆";
    ASSERT_EQ(updateProduct(*admin, pen, edited, {{north, 0, 0}, {south, 0, 0}}), Ok) << "the same price";

    edited = stored<Product>(pen);
    // A purchase at 0.125 changes the purchase cost and with it the version; the edit read before
    // it is refused, and both the new cost and the first name stay.
    ASSERT_GT(insertPO(*admin, purchase(north, {{0.125f, 3, pen}})).status, 0);
    edited.name = "紅色原子筆";
    EXPECT_EQ(updateProduct(*admin, pen, edited, {{north, 0, 0}, {south, 0, 0}}), VersionMismatch);
    EXPECT_EQ(stored<Product>(pen).purchaseCost, 0.125f);
    EXPECT_EQ(stored<Product>(pen).name, "藍色原子筆");
}

TEST_F(Updates, OnlyTheSenderChangesAMessageAndItsSenderAndTimeStay) {
    server->addEmployee("AMY", "PW");
    auto amy = server->login("AMY", "PW");
    EmpMsg note;
    note.message = "第一版";
    const std::int32_t oid = insertMaster(*amy, "EmpMsg", note, packEmpMsg);
    const EmpMsg sent = stored<EmpMsg>(oid);

    EmpMsg edited = sent;
    edited.message = "第二版";
    edited.from = server->adminOid();
    edited.transDate = 5;
    // The admin did not send the message, so the admin's update is refused. Amy's own update takes
    // the new text but keeps from and transDate, whatever was sent.
    EXPECT_EQ(updateMaster(*admin, "EmpMsg", oid, edited, packEmpMsg), Refused);
    ASSERT_EQ(updateMaster(*amy, "EmpMsg", oid, edited, packEmpMsg), Ok);
    const EmpMsg saved = stored<EmpMsg>(oid);
    EXPECT_EQ(saved.message, "第二版");
    EXPECT_EQ(saved.from, sent.from);
    EXPECT_EQ(saved.transDate, sent.transDate);
}

TEST_F(Updates, PurchaseOrderIsRepostedOrLeftAsItWas) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}, {south, 0}});
    const DocumentReply made = insertPO(*admin, purchase(north, {{2.0f, 10, pen}}));
    ASSERT_GT(made.status, 0);

    // The update sends another branch, price and quantity, plus id 777 and a cancel flag. The
    // order is reposted: north loses its 10 and south gains 5, and the average becomes 4.0 from
    // those 5 alone. The sent id and cancel are not taken.
    PO moved = purchase(south, {{4.0f, 5, pen}});
    moved.id = 777;
    moved.cancel = true;
    ASSERT_EQ(updatePO(*admin, made.status, moved).status, Ok);
    const PO saved = stored<PO>(made.status);
    EXPECT_EQ(saved.id, 12);
    EXPECT_FALSE(saved.cancel);
    EXPECT_EQ(saved.branch, south);
    EXPECT_EQ(rowQuantity(pen, north), 0);
    EXPECT_EQ(rowQuantity(pen, south), 5);
    EXPECT_DOUBLE_EQ(stored<Product>(pen).averageCost, 4.0);

    // Worked shortage: the sale leaves south with 5 - 3 = 2, and reposting must first take back
    // the stored 5, leaving 2 - 5 = -3. So the update is refused with a shortage of 3, and neither
    // the product nor the order's lines change.
    ASSERT_GT(insertSO(*admin, sale(south, {{3, pen, 0}})).status, 0);
    const Product beforeRefusal = stored<Product>(pen);
    const DocumentReply refused = updatePO(*admin, made.status, purchase(south, {{4.0f, 9, pen}}));
    EXPECT_EQ(refused.status, Refused);
    EXPECT_EQ(refused.text, "無法更改. 原子筆 沒有足夠庫存, 欠3件") << "its goods have moved on";
    EXPECT_EQ(stored<Product>(pen), beforeRefusal);
    EXPECT_EQ(stored<PO>(made.status).pItems, saved.pItems);

    // An unknown order oid and an unknown branch both get the bare refusal text, with no product
    // or shortage.
    EXPECT_EQ(updatePO(*admin, 9999, moved).text, "無法更改.");
    const DocumentReply empty = insertPO(*admin, purchase(north, {}));
    EXPECT_EQ(updatePO(*admin, empty.status, purchase(9999, {})).text, "無法更改.") << "no such branch";
}

TEST_F(Updates, ChangedOrdersRecordTheEmployeeWhoChangedThem) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 20}});
    const std::int32_t clerk = server->addEmployee("CLERK", "PW", 0);
    setRights(clerk, 0x7, 0, 0x18, 0);  // purchase and sales orders: use and update
    auto clerkSession = server->login("CLERK", "PW");
    const std::int32_t bought = insertPO(*admin, purchase(north, {{2.0f, 3, pen}})).status;
    const std::int32_t sold = insertSO(*admin, sale(north, {{1, pen, 0}})).status;
    ASSERT_GT(bought, 0);
    ASSERT_GT(sold, 0);

    PO purchaseAsSent = purchase(north, {{2.0f, 4, pen}});
    purchaseAsSent.employee = server->adminOid();  // the client sends the employee it read
    SO saleAsSent = sale(north, {{2, pen, 0}});
    saleAsSent.employee = server->adminOid();
    // The client sends the admin as employee, as read with the order; the stored employee becomes
    // the clerk whose session saved it.
    ASSERT_EQ(updatePO(*clerkSession, bought, purchaseAsSent).status, Ok);
    ASSERT_EQ(updateSO(*clerkSession, sold, saleAsSent).status, Ok);
    EXPECT_EQ(stored<PO>(bought).employee, clerk);
    EXPECT_EQ(stored<SO>(sold).employee, clerk);
}

TEST_F(Updates, PurchaseOrderReturnBeyondTheStockIsRefusedWithItsShortage) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 5}});
    const DocumentReply made = insertPO(*admin, purchase(north, {{2.0f, 1, pen}}));
    ASSERT_GT(made.status, 0);

    // North starts at 5 and the order adds 1, making 6. The update to -7 first takes back that 1
    // (leaving 5), then returns 7, leaving -2: a shortage of 2. Returning 5 instead fits exactly
    // and leaves 0.
    const DocumentReply refused = updatePO(*admin, made.status, purchase(north, {{2.0f, -7, pen}}));
    EXPECT_EQ(refused.status, Refused);
    EXPECT_EQ(refused.text, "無法更改. 原子筆 沒有足夠庫存, 欠2件");
    EXPECT_EQ(rowQuantity(pen, north), 6);
    ASSERT_EQ(updatePO(*admin, made.status, purchase(north, {{2.0f, -5, pen}})).status, Ok);
    EXPECT_EQ(rowQuantity(pen, north), 0);
}

TEST_F(Updates, SalesOrderShortOnItsNewLinesKeepsItsOldPostings) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 10}});
    const DocumentReply made = insertSO(*admin, sale(north, {{4, pen, 0}}));
    ASSERT_GT(made.status, 0);

    // North's 10 less the stored sale of 4 is 6. Reposting gives back the 4, then sells 11 of 10,
    // so it is refused with the bare shortage text, and the old sale's 4 stays posted.
    const DocumentReply refused = updateSO(*admin, made.status, sale(north, {{11, pen, 0}}));
    EXPECT_EQ(refused.status, Refused);
    EXPECT_EQ(refused.text, "原子筆 沒有足夠庫存");
    EXPECT_EQ(rowQuantity(pen, north), 6);

    ASSERT_EQ(updateSO(*admin, made.status, sale(north, {{10, pen, 0}})).status, Ok);
    EXPECT_EQ(rowQuantity(pen, north), 0);
    EXPECT_EQ(stored<SO>(made.status).items.at(0).quantity, 10);

    // Deleting the order cancels it and returns its 10 to north; an update of the cancelled order
    // is then refused and posts nothing.
    ASSERT_EQ(deleteRecord(*admin, "SO", made.status), Ok);
    EXPECT_EQ(updateSO(*admin, made.status, sale(north, {})).text, "無法更改.") << "cancelled";
    EXPECT_EQ(rowQuantity(pen, north), 10);
}

// Lines of one product and quantity are told apart by their place: the
// sent lines take the stored ones in order, each once, wherever they stand
// among the others, and only the lines left over post anew.
TEST_F(Updates, RepeatedLinesOfOneProductKeepTheirCostsInOrder) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}});
    ASSERT_GT(insertPO(*admin, purchase(north, {{2.0f, 20, pen}})).status, 0);
    const std::int32_t sold = insertSO(*admin, sale(north, {{2, pen, 0}})).status;
    ASSERT_GT(sold, 0);
    ASSERT_GT(insertPO(*admin, purchase(north, {{5.0f, 18, pen}})).status, 0);
    // 20 bought at 2.0, with 2 sold at that average, leave 18; 18 more at 5.0 give (18 × 2 + 18 ×
    // 5) / 36 = 3.5. The sale resent as two lines of 2 keeps the stored cost 2.0 on the first and
    // posts the second anew at 3.5.
    ASSERT_EQ(updateSO(*admin, sold, sale(north, {{2, pen, 0}, {2, pen, 0}})).status, Ok);
    const std::vector<SItem> twoCosts = stored<SO>(sold).items;
    ASSERT_EQ(twoCosts.size(), 2u);
    EXPECT_DOUBLE_EQ(twoCosts[0].cost, 2.0);
    EXPECT_DOUBLE_EQ(twoCosts[1].cost, 3.5);
    ASSERT_GT(insertPO(*admin, purchase(north, {{8.0f, 32, pen}})).status, 0);
    const double later = stored<Product>(pen).averageCost;

    // Matched in order, the two lines of 2 after the 5 take the stored costs 2.0 and 3.5. The line
    // of 5 and the last line of 2 are new and post at the average after the third purchase.
    ASSERT_EQ(updateSO(*admin, sold, sale(north, {{5, pen, 0}, {2, pen, 0}, {2, pen, 0}, {2, pen, 0}})).status, Ok);
    const std::vector<SItem> items = stored<SO>(sold).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_DOUBLE_EQ(items[0].cost, later);
    EXPECT_DOUBLE_EQ(items[1].cost, 2.0);
    EXPECT_DOUBLE_EQ(items[2].cost, 3.5);
    EXPECT_DOUBLE_EQ(items[3].cost, later);
    // Bought are 20 + 18 + 32 = 70, and sold are 5 + 2 + 2 + 2 = 11.
    EXPECT_EQ(rowQuantity(pen, north), 70 - 11);

    // A single line of 2 keeps the first stored line of 2, at cost 2.0, and gives back the rest,
    // leaving 70 - 2 in stock.
    ASSERT_EQ(updateSO(*admin, sold, sale(north, {{2, pen, 0}})).status, Ok);
    EXPECT_DOUBLE_EQ(stored<SO>(sold).items.at(0).cost, 2.0) << "the first stored line like it";
    EXPECT_EQ(rowQuantity(pen, north), 70 - 2);
}

// An order saved again as it was read (only its remark changed) keeps every
// figure nobody typed, though later orders moved its products' costs since:
// its sales lines' costs, and its products' purchase and average costs to the
// last bit. A line the employee changed posts itself alone: the other lines
// and their products stay as they were.
TEST_F(Updates, AnOrderSavedAgainKeepsEveryFigureNobodyTyped) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}});
    const std::int32_t ink = addProduct("墨水", "P2", {{north, 0}});
    ASSERT_GT(insertPO(*admin, purchase(north, {{0.1f, 7, pen}, {3.0f, 5, ink}})).status, 0);
    const std::vector<PItem> bought{{12.345f, 3, pen}, {0.001f, 11, ink}};
    const std::int32_t order = insertPO(*admin, purchase(north, bought)).status;
    const std::vector<SItem> soldLines{{4, pen, 0}, {2, ink, 0}};
    const std::int32_t sold = insertSO(*admin, sale(north, soldLines)).status;
    ASSERT_GT(order, 0);
    ASSERT_GT(sold, 0);
    // This purchase moves both products' costs after the order and the sale are made, so any
    // repost of them would show in the figures compared below.
    ASSERT_GT(insertPO(*admin, purchase(north, {{5.0f, 1, pen}, {7.0f, 1, ink}})).status, 0) << "later costs";
    const Product penBefore = stored<Product>(pen);
    const Product inkBefore = stored<Product>(ink);
    const SO saleBefore = stored<SO>(sold);

    PO remarked = purchase(north, bought);
    remarked.remark2 = "備註改了";
    // The same lines resent with only a remark changed keep the sale's line costs and both
    // products exactly as before.
    ASSERT_EQ(updatePO(*admin, order, remarked).status, Ok);
    SO saleRemarked = sale(north, soldLines);
    saleRemarked.remark = "改了";
    ASSERT_EQ(updateSO(*admin, sold, saleRemarked).status, Ok);
    EXPECT_EQ(stored<PO>(order).remark2, "備註改了");
    EXPECT_EQ(stored<SO>(sold).items, saleBefore.items) << "the costs the lines left with";
    EXPECT_EQ(stored<Product>(pen), penBefore);
    EXPECT_EQ(stored<Product>(ink), inkBefore);

    // Only the ink lines change, 11 to 12 bought and 2 to 3 sold. The pen and its sale line stay
    // as they were, and the ink's purchase cost is posted again from its line at 0.001.
    ASSERT_EQ(updatePO(*admin, order, purchase(north, {{12.345f, 3, pen}, {0.001f, 12, ink}})).status, Ok);
    ASSERT_EQ(updateSO(*admin, sold, sale(north, {{4, pen, 0}, {3, ink, 0}})).status, Ok);
    EXPECT_EQ(stored<Product>(pen), penBefore) << "its lines were left as they were";
    EXPECT_EQ(stored<SO>(sold).items.at(0), saleBefore.items.at(0));
    EXPECT_EQ(stored<Product>(ink).purchaseCost, 0.001f) << "the line changed was posted again";
}

}  // namespace
