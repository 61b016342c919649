#include "client/documents/items/item_entry_run.h"
#include "client/documents/items/order_lines.h"
#include "common/core/number_text.h"
#include "tests/items/line_table.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

ProductSummary product(std::int32_t oid, float price, std::string code = "P") {
    ProductSummary summary;
    summary.oid = oid;
    summary.id = code + std::to_string(oid);
    summary.name = "貨品" + std::to_string(oid);
    summary.price = price;
    summary.quantity = 7;
    return summary;
}

// A sink over the merge with a catalogue instead of the server; through a
// finder during an entry, as the order windows' sink does.
class CatalogueSink : public ItemSink {
public:
    explicit CatalogueSink(LineTable &lines) : lines(lines) {}
    std::map<std::string, ProductSummary> catalogue;
    std::string loseConnectionAt;
    int lookups = 0;
    bool entryEnded = false;

    ItemAdded addItem(const std::string &barcode, std::int32_t count) override {
        ++lookups;
        if (barcode == loseConnectionAt)
            throw std::runtime_error("connection lost");
        const auto found = catalogue.find(barcode);
        if (found == catalogue.end())
            return {ItemAdded::Unknown, 0};
        const MergedLine merged = finder ? mergeOrderLine(lines, *finder, found->second, count, OrderKind::purchase)
                                         : mergeOrderLine(lines, found->second, count, OrderKind::purchase);
        return {ItemAdded::Added, merged.row};
    }
    void entryStarts() override { finder.emplace(orderLineFinder(lines)); }
    void entryEnds() override {
        finder.reset();
        entryEnded = true;
    }

private:
    LineTable &lines;
    std::optional<LineFinder> finder;
};

} // namespace

TEST(OrderLines, SamePriceMergesOtherPriceStartsALineEmptyRowsAreReused) {
    LineTable lines(4);
    lines.setRow(1, {"5", "P5", "貨品5", "2", "9.50", "19"});
    // row 2 is empty and must be taken before a row is appended
    lines.setRow(3, {"6", "P6", "貨品6", "1", "3", "3"});

    EXPECT_EQ(mergeOrderLine(lines, product(5, 9.5f), 3, OrderKind::purchase).row, 1);
    EXPECT_EQ(lines.row(1), (QStringList{"5", "P5", "貨品5", "5", "9.50", "47.50"}));

    const MergedLine changed = mergeOrderLine(lines, product(6, 4.0f), 2, OrderKind::purchase);
    EXPECT_EQ(changed.row, 2);
    EXPECT_TRUE(changed.newLine);
    EXPECT_EQ(lines.row(2), (QStringList{"6", "P6", "貨品6", "2", "4", "8"}));

    EXPECT_EQ(mergeOrderLine(lines, product(6, 4.0f), -1, OrderKind::purchase).row, 2) << "a negative count lowers the line";
    EXPECT_EQ(lines.cell(2, OrderColumn::quantity), "1");

    EXPECT_EQ(mergeOrderLine(lines, product(7, 1234.5f), 1000, OrderKind::purchase).row, 4);
    EXPECT_EQ(lines.rows(), 5);
    EXPECT_EQ(lines.row(4), (QStringList{"7", "P7", "貨品7", "1,000", "1,234.50", "1,234,500"}))
        << "a new line's quantity grouped as a merged line's";
    EXPECT_EQ(mergeOrderLine(lines, product(7, 1234.5f), 1, OrderKind::purchase).row, 4) << "thousands in the price text still match";
    EXPECT_EQ(lines.cell(4, OrderColumn::quantity), "1,001");
    EXPECT_EQ(stockLeftText(12345), "貨品庫存量: 12,345");
}

TEST(OrderLines, SourceWithABadLineMergesNothing) {
    LineTable lines(3);
    CatalogueSink sink(lines);
    sink.catalogue["A1"] = product(1, 2.0f);
    ItemList source;
    source.items = {{"A1", 2, 2}, {"A1", 3, 3}};
    source.bad = {{4, "A1,x", "數量不是整數"}};
    const EntryReport rejected = enterItems(sink, source);
    EXPECT_TRUE(rejected.rejected);
    EXPECT_EQ(sink.lookups, 0);

    source.bad.clear();
    const EntryReport report = enterItems(sink, source);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.lastRow, 1);
    EXPECT_EQ(lines.cell(1, OrderColumn::quantity), "5");
}

TEST(OrderLines, FailingLookUpStopsAtOnceUnknownBarcodesAreListed) {
    LineTable lines(3);
    CatalogueSink sink(lines);
    sink.catalogue["A1"] = product(1, 2.0f);
    sink.loseConnectionAt = "LOST";
    ItemList source;
    source.items = {{"X9", 1, 1}, {"A1", 1, 2}, {"LOST", 1, 3}, {"A1", 1, 4}, {"X8", 1, 5}};
    EXPECT_THROW(enterItems(sink, source), std::runtime_error);
    EXPECT_EQ(sink.lookups, 3);
    EXPECT_TRUE(sink.entryEnded) << "the entry's end is told also when it stops";
    EXPECT_EQ(lines.cell(1, OrderColumn::quantity), "1");

    sink.loseConnectionAt.clear();
    source.items.erase(source.items.begin() + 2);
    const EntryReport report = enterItems(sink, source);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.unknown, (std::vector<std::string>{"X9", "X8"}));
}

TEST(OrderLines, UnreadableQuantityOfTheMatchingLineStopsTheEntry) {
    LineTable lines(3);
    lines.setRow(1, {"1", "P1", "貨品1", "abc", "2", ""});
    CatalogueSink sink(lines);
    sink.catalogue["A1"] = product(1, 2.0f);
    ItemList source;
    source.items = {{"A1", 1, 1}, {"A1", 1, 2}};
    const EntryReport report = enterItems(sink, source);
    EXPECT_FALSE(report.stoppedBy.empty());
    EXPECT_EQ(sink.lookups, 1);
    EXPECT_EQ(report.added, 0);
}

// A long entry finds its lines through a finder made once: what it leaves is
// what merging one item at a time over the whole grid leaves, around lines
// already there (one at a price the user changed, a code typed and not
// looked up, empty rows between them), and its progress counts every item.
TEST(OrderLines, ALongEntryLeavesWhatOneItemAtATimeWouldAndCountsEveryItem) {
    const auto startingLines = [] {
        LineTable lines(6);
        lines.setRow(1, {"1", "P1", "貨品1", "2", "0.50", "1"});
        lines.setRow(2, {"1", "P1", "貨品1", "1", "9", "9"});  // a price the user changed
        lines.setRow(4, {"", "TYPED", "", "3", "", ""});      // a code not yet looked up
        return lines;
    };
    ItemList source;
    std::map<std::string, ProductSummary> catalogue;
    for (int oid = 1; oid <= 40; ++oid)
        catalogue["B" + std::to_string(oid)] = product(oid, oid % 3 == 0 ? 1.25f : 0.5f);
    for (int item = 0; item < 300; ++item)
        source.items.push_back({"B" + std::to_string((item * 7) % 43 + 1), item % 5 + 1, item + 2});

    LineTable oneAtATime = startingLines();
    for (const ItemCount &item : source.items)
        if (const auto found = catalogue.find(item.barcode); found != catalogue.end())
            mergeOrderLine(oneAtATime, found->second, item.count, OrderKind::purchase);

    LineTable entered = startingLines();
    CatalogueSink sink(entered);
    sink.catalogue = catalogue;
    std::vector<std::pair<int, int>> told;
    const EntryReport report = enterItems(sink, source, [&](int done, int total) { told.emplace_back(done, total); });
    ASSERT_EQ(entered.rows(), oneAtATime.rows());
    for (int row = 0; row < entered.rows(); ++row) EXPECT_EQ(entered.row(row), oneAtATime.row(row)) << "row " << row;
    EXPECT_EQ(entered.cell(4, OrderColumn::code), "TYPED") << "kept for its question at save";
    EXPECT_EQ(report.added + int(report.unknown.size()), 300);
    ASSERT_EQ(told.size(), 301u);
    for (int at = 0; at <= 300; ++at) EXPECT_EQ(told[std::size_t(at)], std::make_pair(at, 300));
}

TEST(OrderAmounts, EveryLineWithAProductIsPricedAndAddedUpEmptyRowsInBetweenIncluded) {
    LineTable lines(6, 7);
    takePickedProduct(lines, 1, {"7", "P7", "4710007", "筆", "12.5", "30"});
    lines.setRow(3, {"8", "P8", "墨水", "1,000", "0.25", "", ""});
    lines.setRow(4, {"", "typed", "", "5", "9", "", ""});
    lines.setRow(5, {"9", "P9", "紙", "2", "1.875", "", ""});
    const OrderTotals totals = updateSalesAmounts(lines);
    EXPECT_EQ(lines.row(1).mid(0, 6), (QStringList{"7", "P7", "筆", "1", "12.50", "12.50"})) << "prices in one form";
    EXPECT_EQ(lines.cell(3, OrderColumn::price), "0.25");
    EXPECT_EQ(lines.cell(3, OrderColumn::amount), "250");
    EXPECT_EQ(lines.cell(5, OrderColumn::price), "1.875") << "a price of more decimals keeps them";
    EXPECT_EQ(lines.cell(5, OrderColumn::amount), "3.75");
    EXPECT_EQ(lines.cell(4, OrderColumn::amount), "") << "a row without a product is no line";
    EXPECT_DOUBLE_EQ(totals.quantity, 1003);
    EXPECT_DOUBLE_EQ(totals.amount, 266.25);

    // A stored sale's lines at the costs they were issued at, each amount
    // rounded once; lines of one product keep each its own cost, however
    // alike the costs look in two decimals.
    lines.setRow(3, {"8", "P8", "墨水", "10,000", "3.50", "", "3.501"});
    lines.setRow(4, {"8", "P8", "墨水", "10,000", "3.50", "", "3.504"});
    lines.setRow(5, {"8", "P8", "墨水", "1,000", "7.34", "", "7.34375"});
    const OrderTotals stored = updateSalesAmounts(lines);
    EXPECT_EQ(lines.cell(3, OrderColumn::amount), "35,010");
    EXPECT_EQ(lines.cell(4, OrderColumn::amount), "35,040");
    EXPECT_EQ(lines.cell(5, OrderColumn::amount), "7,343.75");
    EXPECT_EQ(lines.cell(5, OrderColumn::price), "7.34");
    EXPECT_DOUBLE_EQ(stored.amount, 12.5 + 35010 + 35040 + 7343.75);

    lines.setCell(3, OrderColumn::quantity, "abc");
    EXPECT_THROW(updateSalesAmounts(lines), NumberConversionError);
}

// A sale's price is the product's average cost, looked up as a real4: a line
// entered by barcode shows it as the product picker does, in two decimals
// also when it is whole, and a second scan of the product adds to that line.
TEST(OrderLines, AScannedSalesLineShowsItsCostAsThePickerDoes) {
    LineTable lines(4, 7);
    lines.setRow(1, {"", "", "", "", "", "", "9.99"});  // left from a removed line
    EXPECT_TRUE(mergeOrderLine(lines, product(4, 0.698447f), 10000, OrderKind::sale).newLine);
    EXPECT_EQ(mergeOrderLine(lines, product(4, 0.698447f), 1, OrderKind::sale).row, 1);
    EXPECT_EQ(mergeOrderLine(lines, product(5, 2.0f), 1, OrderKind::sale).row, 2);
    takePickedProduct(lines, 3, {"6", "P6", "4710006", "貨品6", "1234.50", "9"});
    updateSalesAmounts(lines);
    EXPECT_EQ(mergeOrderLine(lines, product(5, 2.0f), 1, OrderKind::sale).row, 2) << "the same form after the totals";
    updateSalesAmounts(lines);
    EXPECT_EQ(lines.row(1), (QStringList{"4", "P4", "貨品4", "10,001", "0.70", "7,000.70", ""}));
    EXPECT_EQ(lines.row(2), (QStringList{"5", "P5", "貨品5", "2", "2.00", "4", ""}));
    EXPECT_EQ(lines.row(3).mid(3, 3), (QStringList{"1", "1,234.50", "1,234.50"}));
    EXPECT_EQ(salesCostText(0), "0.00");
    EXPECT_EQ(salesCostText(-3), "-3.00");
}

// Purchase prices are stored as real4s: each cell shows a form that reads back
// as the very price saved, and amounts come from that price.
TEST(OrderAmounts, APurchasePriceShowsAndCountsAsTheRealItIsStoredAs) {
    LineTable lines(4);
    EXPECT_TRUE(mergeOrderLine(lines, product(1, 0.125f), 10000, OrderKind::purchase).newLine);
    EXPECT_EQ(lines.cell(1, OrderColumn::price), "0.125") << "a product's last price to its last decimal";
    lines.setRow(2, {"2", "P2", "墨水", "9", "1234567.89", ""});
    lines.setRow(3, {"3", "P3", "紙", "3", "1.5", ""});
    const OrderTotals totals = updatePurchaseAmounts(lines);
    EXPECT_EQ(lines.row(1).mid(3), (QStringList{"10,000", "0.125", "1,250"}));
    EXPECT_EQ(lines.row(2).mid(3), (QStringList{"9", "1,234,567.88", "11,111,110.88"})) << "1,234,567.875 stored";
    EXPECT_EQ(lines.row(3).mid(3), (QStringList{"3", "1.50", "4.50"}));
    EXPECT_DOUBLE_EQ(totals.amount, 1250 + 11111110.875 + 4.5);

    LineTable beyond(2);
    beyond.setRow(1, {"4", "P4", "筆", "1", "1e39", ""});
    updatePurchaseAmounts(beyond);
    EXPECT_EQ(beyond.cell(1, OrderColumn::price), "1e39") << "beyond a real4: left as typed for the save to refuse";
}
