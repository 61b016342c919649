#pragma once
// Merging a looked-up product into the lines of a purchase or sales order.
//
// A line takes the product when it holds the same product at exactly the same
// unit price text: its quantity grows by the count. Otherwise the product
// starts a line of its own (a line whose price the user changed keeps its
// price) in the first blank row, or in a new row at the end. A purchase line
// shows the product's price as it is stored (it is saved again); a sales
// line shows the looked-up cost as the product picker does.
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/line_finder.h"
#include "common/wire/product_summary.h"

#include <QStringList>

#include <cstdint>

// Columns of the purchase- and sales-order line grids.
namespace OrderColumn {
inline constexpr int oid = 0;       // product oid; empty marks an empty row
inline constexpr int code = 1;
inline constexpr int name = 2;
inline constexpr int quantity = 3;
inline constexpr int price = 4;
inline constexpr int amount = 5;
// Sales grids only, hidden: the cost a stored line was issued at, as listed
// (empty for a line entered since). Its price cell shows it in two decimals.
inline constexpr int storedCost = 6;
} // namespace OrderColumn

struct MergedLine {
    int row = 0;
    bool newLine = false;  // the product started a line (the window may scroll to it)
};

// Which order's lines a product is merged into.
enum class OrderKind { purchase, sale };

// Where an entry finds the lines of an order: by product and price text.
LineFinder orderLineFinder(const ItemLineTable &lines);

// Throws NumberConversionError when the quantity text of the matching line
// cannot be read. The first form is an entry's, through its finder; the
// second looks through the lines for one product alone.
MergedLine mergeOrderLine(ItemLineTable &lines, LineFinder &finder, const ProductSummary &product,
                          std::int32_t count, OrderKind kind);
MergedLine mergeOrderLine(ItemLineTable &lines, const ProductSummary &product, std::int32_t count, OrderKind kind);

// A product chosen in the product picker (its row: oid, code, barcode, name,
// cost, quantity at the branch) on `row`, one of it at the picker's cost.
void takePickedProduct(ItemLineTable &lines, int row, const QStringList &picked);

struct OrderTotals {
    double quantity = 0;
    double amount = 0;
};

// Writes every sales line's unit price in the one form of the column
// (salesCostText; a price with more decimals is left as it is) and its
// amount (quantity x unit price, the line's stored cost where it has one),
// and adds them up; each amount is rounded once, when shown.
// Throws NumberConversionError when a quantity or price cannot be read.
OrderTotals updateSalesAmounts(ItemLineTable &lines);

// A purchase order's prices are stored as real4s. Each line's price is shown
// in the column's form where that reads back as the very same real4, with
// every decimal it needs otherwise, so that saving sends exactly the price
// shown; its amount is quantity x that real4, rounded once, when shown.
// Throws NumberConversionError when a quantity or price cannot be read.
OrderTotals updatePurchaseAmounts(ItemLineTable &lines);

// A price that is stored as a real4, as an order line shows it.
QString storedPriceText(float price);

// A sales line's cost as its price cell shows it: always two decimals, the
// whole part grouped ("2.00", "1,234.50", "0.00"). Only a display: the cost
// a stored line was issued at is kept apart (OrderColumn::storedCost).
QString salesCostText(double cost);

// "貨品庫存量: <quantity>", the stock label after a look-up.
QString stockLeftText(std::int32_t quantity);
