/*
 * Tests the posting functions against the StockFixture database: purchase, sale, transfer and
 * adjustment lines; reverseStock on whole documents; and assignNumber drawing from branch
 * counters. Each call returns a PostingResult, which tests as true on success and otherwise
 * carries a refusal, and where relevant a shortfall and product name. Refused postings are checked
 * to leave quantities and averages as they were.
 */
#include "server/postings/document_numbering.h"
#include "server/postings/line_postings.h"
#include "server/postings/stock_adjustment.h"
#include "server/postings/stock_reversals.h"
#include "tests/postings/stock_fixture.h"

#include <cmath>
#include <limits>

namespace {

using Postings = StockFixture;

TEST_F(Postings, PurchaseBlendsCostAndItsReversalTakesItOutAgain) {
    // Average 2.0 over 10 at north and 0 at south.
    const std::int32_t item = addProduct(2.0, 1.5f, {{north, 10}, {south, 0}});
    PO order;
    order.branch = north;
    order.pItems = {{4.0f, 10, item}};
    ASSERT_TRUE(postPurchaseLine(db, north, order.pItems[0]));
    Product received = product(item);
    // (10*2.0 + 10*4.0)/20 = 3.0.
    EXPECT_DOUBLE_EQ(received.averageCost, 3.0);
    EXPECT_EQ(received.quantity, 20);
    EXPECT_EQ(received.purchaseCost, 4.0f);
    EXPECT_EQ(rowQuantity(item, north), 20);

    ASSERT_TRUE(reverseStock(db, order));
    Product reversed = product(item);
    // (20*3.0 − 10*4.0)/10 = 2.0.
    EXPECT_DOUBLE_EQ(reversed.averageCost, 2.0);
    EXPECT_EQ(reversed.quantity, 10);
    EXPECT_EQ(reversed.purchaseCost, 4.0f) << "the last purchase price is not restored";
    EXPECT_EQ(rowQuantity(item, north), 10);

    order.cancel = true;
    // A cancelled order is refused outright.
    EXPECT_EQ(reverseStock(db, order).refusal, PostingRefusal::cancelled);
}

TEST_F(Postings, PurchaseReversalRefusesWhenTheGoodsHaveLeftTheBranch) {
    const std::int32_t item = addProduct(0, 0, {{north, 0}});
    PO order;
    order.branch = north;
    order.pItems = {{3.0f, 5, item}};
    ASSERT_TRUE(postPurchaseLine(db, north, order.pItems[0]));
    SItem sale{2, item, 0};
    ASSERT_TRUE(postSalesLine(db, north, sale));

    // North holds 5 − 2 = 3, but the reversal must take back 5, so it is short by 2 and the row
    // stays at 3.
    const PostingResult refused = reverseStock(db, order);
    EXPECT_EQ(refused.refusal, PostingRefusal::shortage);
    EXPECT_EQ(refused.shortfall, 2);
    EXPECT_EQ(rowQuantity(item, north), 3);
}

TEST_F(Postings, PurchaseRefusesQuantitiesOutsideInt32AndPricesThatAreNoNumber) {
    const std::int32_t item = addProduct(1.0, 1.0f, {{north, std::numeric_limits<std::int32_t>::max() - 1}});
    // (max−1) + 2 would pass the int32 maximum.
    EXPECT_EQ(postPurchaseLine(db, north, {1.0f, 2, item}).refusal, PostingRefusal::outOfRange);
    // A NaN price is refused the same way, and neither refusal changes quantity or average.
    EXPECT_EQ(postPurchaseLine(db, north, {std::nanf(""), 1, item}).refusal, PostingRefusal::outOfRange);
    EXPECT_EQ(product(item).quantity, std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_DOUBLE_EQ(product(item).averageCost, 1.0);
}

TEST_F(Postings, SaleCostsAtTheAverageAndIsCheckedOnlyWhereTheBranchHasARow) {
    const std::int32_t item = addProduct(2.5, 1.0f, {{north, 3}});
    SItem tooMany{5, item, 0};
    const PostingResult refused = postSalesLine(db, north, tooMany);
    EXPECT_EQ(refused.refusal, PostingRefusal::shortage);
    // North holds 3 of the 5 asked for.
    EXPECT_EQ(refused.shortfall, 2);
    EXPECT_EQ(refused.productName, "貨品");
    EXPECT_EQ(product(item).quantity, 3);

    SItem fromNowhere{5, item, 0};
    // South has no row for the product, so the sale is not checked and only the total moves: 3 − 5
    // = −2.
    ASSERT_TRUE(postSalesLine(db, south, fromNowhere));
    // The sale line's cost is set to the product's average.
    EXPECT_DOUBLE_EQ(fromNowhere.cost, 2.5);
    EXPECT_EQ(product(item).quantity, -2);
    EXPECT_EQ(rowQuantity(item, north), 3);
    EXPECT_DOUBLE_EQ(product(item).averageCost, 2.5);
}

TEST_F(Postings, CancelledSaleReturnsGoodsAtTheCostTheyLeftWith) {
    const std::int32_t item = addProduct(3.0, 1.0f, {{north, 5}});
    SO order;
    order.branch = north;
    order.items = {{5, item, 2.0}};
    // The cancelled sale brings 5 back at its own cost 2.0: (5*3.0 + 5*2.0)/10 = 2.5.
    ASSERT_TRUE(reverseStock(db, order));
    EXPECT_EQ(product(item).quantity, 10);
    EXPECT_DOUBLE_EQ(product(item).averageCost, 2.5);
    EXPECT_EQ(rowQuantity(item, north), 10);
}

TEST_F(Postings, TransfersMoveRowsAndLeaveTotals) {
    const std::int32_t item = addProduct(2.0, 1.0f, {{north, 4}, {south, 1}});
    const std::int32_t lonely = addProduct(2.0, 1.0f, {{south, 0}});

    // A transfer to the same branch succeeds and leaves the row as it was.
    EXPECT_TRUE(postTransferLine(db, north, north, {4, item})) << "to itself";
    EXPECT_EQ(rowQuantity(item, north), 4);

    // Five asked from a row of 4.
    EXPECT_EQ(postTransferLine(db, north, south, {5, item}).refusal, PostingRefusal::shortage);
    EXPECT_EQ(postTransferLine(db, north, south, {0, item}).refusal, PostingRefusal::badQuantity);
    EXPECT_EQ(postTransferLine(db, north, south, {-3, item}).refusal, PostingRefusal::badQuantity);

    Shift transfer;
    transfer.from = north;
    transfer.to = south;
    transfer.items = {{3, item}, {2, lonely}};
    ASSERT_TRUE(postTransferLine(db, north, south, transfer.items[0]));
    // lonely has no north row, so south gains 2 and nothing is taken from north.
    ASSERT_TRUE(postTransferLine(db, north, south, transfer.items[1])) << "no sending row: nothing leaves";
    EXPECT_EQ(rowQuantity(item, north), 1);
    EXPECT_EQ(rowQuantity(item, south), 4);
    EXPECT_EQ(rowQuantity(lonely, south), 2);
    // Transfers move rows only; the total stays 4 + 1 = 5.
    EXPECT_EQ(product(item).quantity, 5);

    SItem sale{2, item, 0};
    ASSERT_TRUE(postSalesLine(db, south, sale));
    // After the sale, south holds 4 − 2 = 2, fewer than the 3 the reversal must take back.
    EXPECT_EQ(reverseStock(db, transfer).refusal, PostingRefusal::shortage)
        << "the receiving branch no longer holds the goods";
}

TEST_F(Postings, AdjustmentsKeepRowsAtOrAboveZeroAndTakeTheirCost) {
    const std::int32_t averaged = addProduct(2.0, 9.0f, {{north, 3}});
    const std::int32_t fresh = addProduct(0.0, 9.0f, {{north, 3}});

    Stock minusFour{};
    minusFour.product = averaged;
    minusFour.branch = north;
    minusFour.quantity = -4;
    // Row 3 plus −4 would go below zero.
    EXPECT_EQ(checkInsert(db, minusFour).refusal, PostingRefusal::shortage);
    EXPECT_EQ(rowQuantity(averaged, north), 3);

    Stock nowhere = minusFour;
    nowhere.quantity = 1;
    nowhere.branch = 999;
    // Branch 999 does not exist.
    EXPECT_EQ(checkInsert(db, nowhere).refusal, PostingRefusal::missingRecord);

    Stock plusFour = minusFour;
    plusFour.quantity = 4;
    ASSERT_TRUE(checkInsert(db, plusFour));
    // An adjustment's cost is set from the product's average.
    EXPECT_DOUBLE_EQ(plusFour.cost, 2.0);
    EXPECT_EQ(rowQuantity(averaged, north), 7);
    EXPECT_EQ(product(averaged).quantity, 7);

    Stock freshPlus = plusFour;
    freshPlus.product = fresh;
    ASSERT_TRUE(checkInsert(db, freshPlus));
    // fresh has average 0, so the adjustment's cost falls back to the purchase cost.
    EXPECT_DOUBLE_EQ(freshPlus.cost, 9.0) << "purchase cost while the average is 0";
}

TEST_F(Postings, AdjustmentReversalTakesItsCostOutOnlyWhileStockRemains) {
    const std::int32_t item = addProduct(3.0, 1.0f, {{north, 10}});
    Stock added{};
    added.product = item;
    added.branch = north;
    added.quantity = 5;
    added.cost = 1.0;
    ASSERT_TRUE(reverseStock(db, added));
    EXPECT_EQ(product(item).quantity, 5);
    // Taking the 5 at cost 1.0 back out of 10 at 3.0.
    EXPECT_DOUBLE_EQ(product(item).averageCost, 5.0);  // (10*3 - 5*1) / 5

    Stock all = added;
    ASSERT_TRUE(reverseStock(db, all));
    EXPECT_EQ(product(item).quantity, 0);
    // Quantity 0 leaves nothing to divide by, so the average is left unchanged.
    EXPECT_DOUBLE_EQ(product(item).averageCost, 5.0) << "nothing remains: the average stays";

    Stock removed = added;
    removed.quantity = -5;
    removed.cancel = true;
    EXPECT_EQ(reverseStock(db, removed).refusal, PostingRefusal::cancelled);
}

TEST_F(Postings, NumbersComeFromTheBranchCountersAndNeedTheirParties) {
    PO order;
    order.supplier = supplier;
    order.branch = north;
    // Both branches start from the counters SetUp gave them: po 12, so 1, shift 7.
    ASSERT_TRUE(assignNumber(db, order));
    EXPECT_EQ(order.id, 12);
    EXPECT_EQ(loadRecord<Branch>(db, north)->poId, 13);
    // The number is the prefix given to documentNumber followed by the id.
    EXPECT_EQ(documentNumber("P", order.id), "P12");

    PO noSupplier = order;
    noSupplier.supplier = 0;
    EXPECT_EQ(assignNumber(db, noSupplier).refusal, PostingRefusal::missingRecord);
    // A refusal does not advance the counter.
    EXPECT_EQ(loadRecord<Branch>(db, north)->poId, 13);

    SO walkIn;
    walkIn.branch = south;
    // This sales order has no customer set and is still numbered, from south's own counter.
    ASSERT_TRUE(assignNumber(db, walkIn));
    EXPECT_EQ(walkIn.id, 1);

    Shift transfer;
    transfer.from = north;
    transfer.to = 999;
    EXPECT_EQ(assignNumber(db, transfer).refusal, PostingRefusal::missingRecord);
    // The transfer is refused because branch 999 does not exist, and north's counter is not
    // consumed.
    EXPECT_EQ(loadRecord<Branch>(db, north)->shiftId, 7);
    transfer.to = south;
    ASSERT_TRUE(assignNumber(db, transfer));
    EXPECT_EQ(transfer.id, 7);
    // Transfer numbers come from the sending branch's counter.
    EXPECT_EQ(loadRecord<Branch>(db, north)->shiftId, 8);

    Branch full = *loadRecord<Branch>(db, south);
    full.soId = std::numeric_limits<std::int32_t>::max();
    updateRecord(db, full);
    // With soId at the int32 maximum, the next number cannot be given.
    EXPECT_EQ(assignNumber(db, walkIn).refusal, PostingRefusal::outOfRange);
}

}  // namespace
