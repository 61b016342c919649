/*
 * Tests updates of sales and purchases that carry a save mark sent just before them. The mark
 * lists, for each sent line, the stored line it continues, or -1 for a new line. One test checks
 * that a continued, unchanged line keeps its exact cost. The other checks that lists which do not
 * fit the update refuse it whole.
 */
#include "common/protocol/save_mark.h"
#include "tests/handlers/record_fixture.h"
#include "tests/server_support/save_mark_client.h"

#include <string>
#include <vector>

namespace {

using ContinuedLines = RecordFixture;

// Two lines of one product and quantity that left with different costs
// (3.501 and 3.504, bought at those prices). One is changed or deleted,
// the client naming the stored line each sent line continues: the other
// keeps its cost to the last bit, and the product ends as if the changed
// line alone were reversed. A twin product whose two sales stand in orders
// of their own shows what that is.
TEST_F(ContinuedLines, AnUnchangedLineKeepsItsOwnCostAmongLinesAlikeInEverythingElse) {
    struct Case {
        const char *name;
        std::vector<std::int32_t> quantities;  // the sent lines
        std::vector<std::int32_t> continued;
        int twinChanged;                       // which of the twin's orders changes like the changed line
        std::vector<std::int32_t> twinQuantities;
    };
    const Case cases[] = {
        {"first changed", {4000, 10000}, {0, 1}, 0, {4000}},
        {"second changed", {10000, 4000}, {0, 1}, 1, {4000}},
        {"first deleted", {10000}, {1}, 0, {}},
        {"second deleted", {10000}, {0}, 1, {}},
    };
    // The round number makes each case's product names and codes different from those of earlier
    // cases.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        const std::string n = std::to_string(round);
        const std::int32_t s001 = addProduct("S001-" + n, "A" + n, {{north, 0}});
        const std::int32_t twin = addProduct("雙生-" + n, "B" + n, {{north, 0}});
        // Both products are first bought as 10000 at 3.501.
        ASSERT_GT(insertPO(*admin, purchase(north, {{3.501f, 10000, s001}, {3.501f, 10000, twin}})).status, 0);
        // One sale of 10000 of each product, made before the second purchase moves the average
        // cost.
        const std::int32_t order = insertSO(*admin, sale(north, {{10000, s001, 0}})).status;
        std::int32_t twinOrders[2] = {insertSO(*admin, sale(north, {{10000, twin, 0}})).status, 0};
        // Buying 20000 more at 3.504 changes the average, so a line posted from here on costs
        // differently.
        ASSERT_GT(insertPO(*admin, purchase(north, {{3.504f, 20000, s001}, {3.504f, 20000, twin}})).status, 0);
        ASSERT_EQ(markNextWrite(*admin, freshSaveMark(), {0, -1}), Ok);
        ASSERT_EQ(updateSO(*admin, order, sale(north, {{10000, s001, 0}, {10000, s001, 0}})).status, Ok);
        // The twin's second sale is made at the same point, so its cost matches the new line's
        // cost.
        twinOrders[1] = insertSO(*admin, sale(north, {{10000, twin, 0}})).status;
        const std::vector<SItem> before = stored<SO>(order).items;
        ASSERT_EQ(before.size(), 2u);
        ASSERT_EQ(before[0].cost, stored<SO>(twinOrders[0]).items.at(0).cost);
        ASSERT_EQ(before[1].cost, stored<SO>(twinOrders[1]).items.at(0).cost);
        ASSERT_NE(before[0].cost, before[1].cost);

        std::vector<SItem> sent;
        // Every sent line is for s001. A quantity of 4000 rather than 10000 marks the changed
        // line.
        for (std::int32_t quantity : c.quantities) sent.push_back({quantity, s001, 0});
        ASSERT_EQ(markNextWrite(*admin, freshSaveMark(), c.continued), Ok);
        ASSERT_EQ(updateSO(*admin, order, sale(north, sent)).status, Ok);
        std::vector<SItem> twinSent;
        for (std::int32_t quantity : c.twinQuantities) twinSent.push_back({quantity, twin, 0});
        // The twin changes only the order that matches the changed line; an empty line list
        // deletes its sale.
        ASSERT_EQ(updateSO(*admin, twinOrders[c.twinChanged], sale(north, twinSent)).status, Ok);

        const std::vector<SItem> after = stored<SO>(order).items;
        ASSERT_EQ(after.size(), c.quantities.size());
        for (std::size_t line = 0; line < after.size(); ++line) {
            const std::int32_t was = c.continued[line];
            const SO &twinOrder = stored<SO>(twinOrders[was]);
            if (after[line].quantity == before[std::size_t(was)].quantity)
                EXPECT_EQ(after[line].cost, before[std::size_t(was)].cost) << "line " << line << " kept";
            else
                EXPECT_EQ(after[line].cost, twinOrder.items.at(0).cost) << "line " << line << " posted anew";
        }
        // Both products then share the same history, so their average cost and branch stock must
        // match.
        EXPECT_EQ(stored<Product>(s001).averageCost, stored<Product>(twin).averageCost);
        EXPECT_EQ(rowQuantity(s001, north), rowQuantity(twin, north));
    }
}

// Names that do not fit the update refuse it whole: nothing is written and
// the mark stays unstored.
TEST_F(ContinuedLines, NamesThatDoNotFitRefuseTheUpdate) {
    const std::int32_t pen = addProduct("原子筆", "P1", {{north, 0}});
    const std::int32_t ink = addProduct("墨水", "P2", {{north, 0}});
    ASSERT_GT(insertPO(*admin, purchase(north, {{2.0f, 50, pen}, {3.0f, 50, ink}})).status, 0);
    const std::int32_t sold = insertSO(*admin, sale(north, {{2, pen, 0}, {3, ink, 0}})).status;
    // Stock is now 50 − 2 + 4 = 52 pens in the north branch.
    const std::int32_t bought = insertPO(*admin, purchase(north, {{2.0f, 4, pen}, {3.0f, 5, ink}})).status;
    ASSERT_GT(sold, 0);
    ASSERT_GT(bought, 0);
    const SO saleBefore = stored<SO>(sold);
    const PO purchaseBefore = stored<PO>(bought);
    const Product penBefore = stored<Product>(pen);

    // The pen line changes from 2 to 5.
    const std::vector<SItem> saleSent{{5, pen, 0}, {3, ink, 0}};
    const std::vector<PItem> purchaseSent{{2.5f, 4, pen}, {3.0f, 5, ink}};
    // A list fits only with one entry per sent line, each entry either -1 or a stored line of the
    // same product, and no stored line named twice. With {1, 0}, the pen line would continue the
    // ink line.
    const struct {
        const char *name;
        bool purchase;
        std::vector<std::int32_t> continued;
    } cases[] = {
        {"fewer names than lines", false, {0}},
        {"more names than lines", false, {0, 1, -1}},
        {"a position beyond the stored lines", false, {0, 2}},
        {"below -1", false, {-2, 1}},
        {"a stored line named twice", false, {1, 1}},
        {"another product's line", false, {1, 0}},
        {"another product's line of a purchase", true, {1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mark = freshSaveMark();
        ASSERT_EQ(markNextWrite(*admin, mark, c.continued), Ok);
        const DocumentReply reply = c.purchase ? updatePO(*admin, bought, purchase(north, purchaseSent))
                                               : updateSO(*admin, sold, sale(north, saleSent));
        EXPECT_EQ(reply.status, Refused);
        EXPECT_EQ(reply.text, "無法更改.");
        // A refused update leaves its mark unstored.
        EXPECT_FALSE(findMark(*admin, mark).stored);
    }
    // Whole records compare equal, so nothing of any refused attempt was written.
    EXPECT_EQ(stored<SO>(sold), saleBefore);
    EXPECT_EQ(stored<PO>(bought), purchaseBefore);
    EXPECT_EQ(stored<Product>(pen), penBefore);

    ASSERT_EQ(markNextWrite(*admin, freshSaveMark(), {-1, 1}), Ok);
    ASSERT_EQ(updatePO(*admin, bought, purchase(north, purchaseSent)).status, Ok) << "names that fit";
    EXPECT_EQ(stored<Product>(pen).purchaseCost, 2.5f);
    // The old pen line of 4 is reversed and a new one of 4 posted, so stock stays 50 − 2 + 4.
    EXPECT_EQ(rowQuantity(pen, north), 50 - 2 + 4);
}

}  // namespace
