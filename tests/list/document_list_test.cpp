// Document lists and document lines end to end: date range, newest first,
// document numbers, looked-up names, sums, and the client's conditions.
#include "common/core/number_text.h"
#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "server/list/list_paging.h"
#include "tests/list/list_client.h"
#include "tests/list/list_fixture.h"

namespace {

// A base stamp for the test documents. Lists default to the range from it to 100 later, both ends
// included: day+100 is listed, while day+101 and day-1 are not.
constexpr dbDateTime day = 1700000000;
// Field layouts: 't' a text, 'i' an int32.
constexpr const char *poRow = "tittttttt";
// Sales rows are: oid, date, number, customer, cancel mark, remark, quantity, amount.
constexpr const char *soRow = "titttttt";
constexpr const char *shiftRow = "tittttt";
// Transfer rows are oid, date, number, from, to, cancel mark and quantity. Adjustment rows have no
// number: they show the branch, then the product's id and name, where a transfer names its two
// branches.
constexpr const char *stockRow = "tittttt";

// Two branches with prefixes N and S, one supplier, and two products, each kept at only one
// branch.
class DocumentListTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        north = storeBranch("北店", "N");
        south = storeBranch("南店", "S");
        Supplier supplier;
        supplier.id = "V1";
        supplier.name = "供應商甲";
        supplierOid = store(supplier);
        // The pen is kept only at the south branch and the ink only at the north one. The transfer
        // lines show a cost only for a product kept at the receiving branch.
        penOid = storeProduct("A", "原子筆", 2.5, {{south, 4, 0}});
        inkOid = storeProduct("B", "墨水", 10, {{north, 1, 0}});
    }

    std::int32_t storeProduct(const std::string &id, const std::string &name, double averageCost,
                              std::vector<BranchInfo> rows) {
        Product product;
        product.id = id;
        product.name = name;
        product.averageCost = averageCost;
        product.branchInfos = std::move(rows);
        return store(product);
    }

    // Every order is at the north branch from the one supplier, with two lines: 2 pens at 1.5 and
    // 3 ink at 1000. So its row shows quantity 5 and amount 3,003. The remark carries the id so
    // that a condition can pick one order out.
    std::int32_t storePO(std::int32_t id, dbDateTime when, bool cancel = false) {
        PO po;
        po.id = id;
        po.transDate = when;
        po.branch = north;
        po.supplier = supplierOid;
        po.cancel = cancel;
        po.remark = "DN" + std::to_string(id);
        po.remark2 = "備註";
        po.pItems = {{1.5f, 2, penOid}, {1000.0f, 3, inkOid}};
        return store(po);
    }

    // Sends the date range, the condition and start 0, then reads the total and the rows by
    // `layout`. It expects no bytes left over, so a layout that does not match the row's fields
    // shows up.
    ListReply list(const std::string &table, const std::string &condition, std::string_view layout,
                   dbDateTime from = day, dbDateTime to = day + 100) {
        EXPECT_TRUE(requestList(*admin, table, [&](WWWconnection &c) { putDocuments(c, from, to, condition, 0); }));
        ListReply reply = readPage(*admin, layout);
        EXPECT_EQ(unreadBytes(*admin), 0u);
        return reply;
    }

    // A line request carries only the document's oid, and its rows come with no total in front.
    std::vector<ListRow> lines(const std::string &table, std::int32_t document, std::string_view layout) {
        EXPECT_TRUE(requestList(*admin, table, [&](WWWconnection &c) { putInt32(c, document); }));
        std::vector<ListRow> rows = readRows(*admin, layout);
        EXPECT_EQ(unreadBytes(*admin), 0u);
        return rows;
    }

    std::int32_t north = 0, south = 0, supplierOid = 0, penOid = 0, inkOid = 0;
};

// Takes one field of each row, in reply order; index 2 is the document number in the document
// lists.
std::vector<std::string> column(const ListReply &reply, std::size_t index) {
    std::vector<std::string> values;
    for (const ListRow &row : reply.rows) values.push_back(row[index]);
    return values;
}

TEST_F(DocumentListTest, PurchaseOrdersNewestFirstWithinTheRange) {
    const std::int32_t first = storePO(7, day);
    const std::int32_t cancelled = storePO(8, day + 100, true);
    storePO(9, day);  // same stamp as the first, stored later
    storePO(10, day + 101);
    storePO(11, day - 1);

    // Only 7, 8 and 9 fall in the range: 10 is one past its end and 11 is one before its start.
    const ListReply reply = list("PO", "", poRow);
    EXPECT_EQ(reply.total, 3);
    // Newest first: 8 at day+100 comes first, then 9 and 7, which share a stamp and are ordered by
    // oid, the later stored first. Each number is the branch's purchase prefix, N then P, followed
    // by the id.
    EXPECT_EQ(column(reply, 2), (std::vector<std::string>{"NP8", "NP9", "NP7"}));
    // The full row is: oid, date as an int32, number, supplier name, cancel mark, both remarks,
    // quantity 2+3 = 5, and amount 1.5·2 + 1000·3 = 3,003 with a thousands comma.
    EXPECT_EQ(reply.rows[2], (ListRow{std::to_string(first), std::to_string(day), "NP7", "供應商甲", "否", "DN7",
                                      "備註", "5", "3,003"}));
    // The cancelled order 8 shows the other cancel mark.
    EXPECT_EQ(reply.rows[0][4], "是");

    struct Case {
        std::string condition;
        std::vector<std::string> numbers;
    };
    // Each condition is appended to the date range as the client sends it, with or without a
    // leading space. Each expected list keeps the newest-first order.
    const Case cases[] = {
        {" and cancel=true", {"NP8"}},
        {"and branch=" + std::to_string(north) + " and cancel=false", {"NP9", "NP7"}},
        {"and branch=" + std::to_string(south), {}},
        {" and id=9", {"NP9"}},
        {" and supplier.name like '%甲%' and remark like '%7%'", {"NP7"}},
        // By oid, whatever the dates: the documents stored after the first.
        {" and oid>" + std::to_string(first), {"NP8", "NP9"}},
        {" and oid>" + std::to_string(first) + " and oid!=" + std::to_string(cancelled), {"NP9"}},
        {" and oid<=" + std::to_string(first), {"NP7"}},
        {" and oid>'" + std::to_string(first) + "'", {}},  // refused: an oid is a number
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(column(list("PO", c.condition, poRow), 2), c.numbers);
    }
}

TEST_F(DocumentListTest, SalesTransfersAndAdjustmentsRows) {
    Customer customer;
    customer.id = "C1";
    customer.name = "王小姐";
    const std::int32_t customerOid = store(customer);
    SO walkIn;
    walkIn.id = 3;
    walkIn.transDate = day;
    walkIn.branch = south;
    walkIn.cancel = true;
    walkIn.remark = "現金";
    walkIn.items = {{2, penOid, 2.5}, {1, inkOid, 1234.5}};
    const std::int32_t walkInOid = store(walkIn);
    SO billed = walkIn;
    billed.id = 4;
    billed.transDate = day + 1;
    billed.customer = customerOid;
    billed.cancel = false;
    store(billed);

    ListReply sales = list("SO", "", soRow);
    // The billed sale is a copy of the walk-in one, one stamp later, so it is row 0.
    ASSERT_EQ(sales.rows.size(), 2u);
    // The walk-in sale has no customer and shows a fixed text in its place. Its number is the
    // south prefix S, then S, then id 3. Its quantity is 2+1 = 3 and its amount is 2·2.5 +
    // 1·1234.5 = 1,239.50.
    EXPECT_EQ(sales.rows[1], (ListRow{std::to_string(walkInOid), std::to_string(day), "SS3", "街客", "是", "現金", "3",
                                      "1,239.50"}));
    EXPECT_EQ(sales.rows[0][3], "王小姐");
    EXPECT_EQ(column(list("SO", " and customer!=null and customer.name like '%王%'", soRow), 2),
              (std::vector<std::string>{"SS4"}));

    Shift shift;
    shift.id = 12;
    shift.transDate = day;
    shift.from = north;
    shift.to = south;
    shift.items = {{5, penOid}, {1, inkOid}};
    const std::int32_t shiftOid = store(shift);
    // The number takes the sending branch's transfer prefix, N then T. The row sums the
    // quantities, 5+1 = 6. The parentheses keep the or inside the and with the cancel test.
    const ListReply transfers = list("Shift", "and (from=" + std::to_string(south) + " or to=" +
                                                  std::to_string(south) + ") and cancel=false",
                                     shiftRow);
    ASSERT_EQ(transfers.rows.size(), 1u);
    EXPECT_EQ(transfers.rows[0],
              (ListRow{std::to_string(shiftOid), std::to_string(day), "NT12", "北店", "南店", "否", "6"}));

    Stock adjustment;
    adjustment.transDate = day;
    adjustment.branch = north;
    adjustment.product = inkOid;
    adjustment.quantity = -1500;
    const std::int32_t adjustmentOid = store(adjustment);
    // The quantity keeps its sign and gets a thousands comma: -1500 shows as -1,500.
    const ListReply adjustments = list("Stock", " and product.id like '%B%' and cancel=false", stockRow);
    ASSERT_EQ(adjustments.rows.size(), 1u);
    EXPECT_EQ(adjustments.rows[0],
              (ListRow{std::to_string(adjustmentOid), std::to_string(day), "北店", "B", "墨水", "否", "-1,500"}));
}

TEST_F(DocumentListTest, MissingReferencesShowEmptyTexts) {
    PO po;
    po.id = 5;
    po.transDate = day;
    po.branch = 9999;
    po.supplier = 9998;
    po.pItems = {{2.0f, 1, 9997}};
    // The branch, supplier and product oids here belong to no stored record.
    const std::int32_t poOid = store(po);
    const ListReply reply = list("PO", "", poRow);
    ASSERT_EQ(reply.rows.size(), 1u);
    // Without a branch there is no prefix, so the number is the id alone, and the supplier name is
    // an empty text.
    EXPECT_EQ(reply.rows[0][2], "5");
    EXPECT_EQ(reply.rows[0][3], "");
    // The line keeps the product oid it holds, with empty id and name, then quantity 1 and price
    // 2.
    EXPECT_EQ(lines("PItem", poOid, "ttttt"), (std::vector<ListRow>{{"9997", "", "", "1", "2"}}));
}

// A line's price or cost travels as the amount text wherever that reads back
// as the figure stored (a price as the very real4), with every decimal it
// needs else: a window that shows it and saves it again keeps the figure. A
// cost that holds a real4 exactly (taken over from a price) travels as that
// real4's text, without the noise of its real8 digits.
TEST_F(DocumentListTest, LinesInTheirOrderEachFigureAsAnAmountTextThatReadsBackAsStored) {
    const struct {
        double figure;
        const char *priceText;  // PItem: the figure as a real4; SItem: a cost of that real4
        const char *costText;   // SItem: the figure as a real8
    } cases[] = {
        {2.5, "2.50", "2.50"},
        {2, "2", "2"},
        {1234.5, "1,234.50", "1,234.50"},
        {0.125, "0.125", "0.125"},
        {14.1, "14.10", "14.10"},
        {0.6, "0.60", "0.60"},
        {1000, "1,000", "1,000"},
        {3.501, "3.501", "3.501"},
        {0.0001, "0.0001", "0.0001"},
        {1234567.89, "1,234,567.88", "1,234,567.89"},  // the real4 is 1234567.875
        {1234567.875, "1,234,567.88", "1,234,567.88"},
        {0.1234567, "0.1234567", "0.1234567"},
        {-2.5, "-2.50", "-2.50"},
    };
    PO po;
    po.transDate = day;
    SO so;
    so.transDate = day;
    SO fromPrices;
    fromPrices.transDate = day;
    // Each figure goes into three documents in the same order. The purchase line holds it as a
    // real4 price, a sales line holds the real8 cost, and another sales line holds that real4
    // widened back to real8.
    for (const auto &c : cases) {
        po.pItems.push_back({float(c.figure), 10000, penOid});
        so.items.push_back({1200, inkOid, c.figure});
        fromPrices.items.push_back({1200, inkOid, double(float(c.figure))});
    }
    const std::vector<ListRow> prices = lines("PItem", store(po), "ttttt");
    const std::vector<ListRow> costs = lines("SItem", store(so), "ttttt");
    const std::vector<ListRow> priceCosts = lines("SItem", store(fromPrices), "ttttt");
    ASSERT_EQ(prices.size(), std::size(cases));
    ASSERT_EQ(costs.size(), std::size(cases));
    ASSERT_EQ(priceCosts.size(), std::size(cases));
    // The text of a stored real8 cost reads back as it, through the real4
    // where the cost holds one.
    const auto readsBackAs = [](const std::string &text, double cost) {
        // Example: "1,234,567.88" parses to 1234567.88, not the stored 1234567.875. It rounds to
        // that value as a real4, and this second test accepts that.
        const double read = parseFloatText(text);
        return read == cost || double(float(read)) == cost;
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].figure);
        // Purchase lines show product oid, id, name, quantity 10,000 and the price. Sales lines
        // show the same fields with quantity 1,200 and the cost in the price's place.
        EXPECT_EQ(prices[i], (ListRow{std::to_string(penOid), "A", "原子筆", "10,000", cases[i].priceText}));
        EXPECT_EQ(costs[i], (ListRow{std::to_string(inkOid), "B", "墨水", "1,200", cases[i].costText}));
        // A cost taken over from a real4 prints exactly as that real4's price does.
        EXPECT_EQ(priceCosts[i][4], cases[i].priceText);
        EXPECT_EQ(float(parseFloatText(prices[i][4])), float(cases[i].figure));
        EXPECT_TRUE(readsBackAs(costs[i][4], cases[i].figure)) << costs[i][4];
        EXPECT_TRUE(readsBackAs(priceCosts[i][4], double(float(cases[i].figure)))) << priceCosts[i][4];
    }

    // Five texts a line: the cost only where the product is kept at the
    // receiving branch, "0.00" elsewhere and for a product that is gone.
    Shift shift;
    shift.transDate = day;
    shift.from = north;
    shift.to = south;
    // The transfer fields are ordered oid, id, quantity, cost, name, unlike the other lines. Oid
    // 9999 has no product.
    shift.items = {{5, penOid}, {1, inkOid}, {2, 9999}};
    EXPECT_EQ(lines("ShItem", store(shift), "ttttt"),
              (std::vector<ListRow>{{std::to_string(penOid), "A", "5", "2.50", "原子筆"},
                                    {std::to_string(inkOid), "B", "1", "0.00", "墨水"},
                                    {"9999", "", "2", "0.00", ""}}));

    // A document that does not exist: the end mark alone.
    for (const char *table : {"PItem", "SItem", "ShItem"}) {
        ASSERT_TRUE(requestList(*admin, table, [](WWWconnection &c) { putInt32(c, 424242); }));
        // inputLength counts the whole reply, so 1 means no row came before the end mark.
        EXPECT_EQ(admin->inputLength, 1u) << table;
    }
}

TEST_F(DocumentListTest, PagesComeFromTheDateIndexInOrder) {
    SqlQuery where;
    where.append("t.\"transDate\" BETWEEN ?", std::int64_t{day}).append(" AND ?", std::int64_t{day + 100});
    for (const char *table : {"PO", "SO", "Shift", "Stock", "EmpMsg"}) {
        std::string plan;
        server->withDatabase([&](zelboDatabase &database) {
            const SqlQuery page = listPageQuery({table, where, newestFirst}, 500, 25);
            SqlStatement explain(database, "EXPLAIN QUERY PLAN " + page.sql);
            explain.bindValues(page.params);
            while (explain.step()) plan += explain.columnText(3) + "\n";
        });
        EXPECT_NE(plan.find("transDate"), std::string::npos) << table << "\n" << plan;
        // A TEMP B-TREE step would mean sorting every match before the page is cut. The search
        // must instead go by the date, in list order, for every document table.
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << table << "\n" << plan;
    }
}

}  // namespace
