// Prices and costs the number texts cannot show are refused with a text;
// nothing of the request is stored.
#include "common/core/amount_bounds.h"
#include "tests/handlers/record_fixture.h"

#include <limits>
#include <string>

namespace {

class AmountBounds : public RecordFixture {
protected:
    // Builds a product in the fixture's category with the given costs and every other field left
    // default.
    Product product(float purchaseCost, double averageCost = 0) const {
        Product sent;
        sent.name = "大件";
        sent.category = category;
        sent.purchaseCost = purchaseCost;
        sent.averageCost = averageCost;
        return sent;
    }
    // The refusal text comes from a separate getText request made after the refused one.
    std::string refusalText() { return getText(*admin); }
};

TEST_F(AmountBounds, ProductInsertAndUpdateRefuseCostsBeyondTheBound) {
    // The bound itself is refused, so it is exclusive. The average cost is checked as a double,
    // beyond any float.
    const struct {
        const char *label;
        float purchaseCost;
        double averageCost;
    } refused[] = {
        {"largest float", 3.4e38f, 0},
        {"the bound itself", static_cast<float>(maxAmount), 0},
        {"negative", -3.4e38f, 0},
        {"average cost", 1, 1e300},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(insertProduct(*admin, product(c.purchaseCost, c.averageCost), {}), Refused);
        EXPECT_EQ(refusalText(), "數量或金額超出範圍.");
    }

    // 9,999,999 lies below the bound and is kept.
    const std::int32_t oid = insertProduct(*admin, product(9'999'999.0f), {});
    ASSERT_GT(oid, 0) << "the largest price below the bound is kept";
    Product form = stored<Product>(oid);
    form.purchaseCost = 3.4e38f;
    std::vector<BranchInfo> rows = form.branchInfos;
    EXPECT_EQ(updateProduct(*admin, oid, form, rows), Refused);
    EXPECT_EQ(refusalText(), "數量或金額超出範圍.");
    // The refused update leaves the stored cost as it was.
    EXPECT_EQ(stored<Product>(oid).purchaseCost, 9'999'999.0f);
}

TEST_F(AmountBounds, PurchaseLineRefusesAPriceBeyondTheBound) {
    const std::int32_t oid = addProduct("貨品", "4711", {{north, 0}});
    const DocumentReply reply = insertPO(*admin, purchase(north, {PItem{3.4e38f, 2, oid}}));
    EXPECT_EQ(reply.status, Refused);
    // A line's refusal is prefixed by its product name and a space. The stock stays at 0, so
    // nothing of the order was posted.
    EXPECT_EQ(reply.text, "貨品 數量或金額超出範圍.");
    EXPECT_EQ(stored<Product>(oid).quantity, 0);
}

}  // namespace
