#pragma once
// The counting sheet of a stock take, held in a string grid: one row per
// product of the warehouse (oid, category, barcode, name, recorded quantity,
// counted quantity, difference) and a totals row that always stays last.
// Quantities of product rows are plain decimal texts; the totals row's are
// brief ones. A row whose difference is not yet posted as an adjustment
// keeps that difference until "調整" stores it.
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/stock_take_counts.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class StringGridModel;

// The items of the window's "顯示:" box, in order.
enum class StockListOption { all = 0, inStock = 1, outOfStock = 2 };

// Whether a product with this recorded quantity text stays in the sheet.
bool keepsProduct(StockListOption option, const QString &recorded);

class StockTakeSheet {
public:
    explicit StockTakeSheet(StringGridModel &grid);

    // The seven columns with their titles and widths, and no rows.
    void setColumns();
    // The products of a report reply (seven texts each) that the option
    // keeps, then the totals row with the count of products and, when there
    // is any product, the recorded total.
    void fill(const std::vector<QStringList> &products, StockListOption option);

    // Whether a query has run (the grid holds more than its header).
    bool queried() const;
    int productRows() const;

    // Empties the counted and difference columns of every product row: a new
    // reading starts from nothing, so no difference of an earlier reading is
    // left behind to be posted.
    void clearCounts();
    // The totals row's recorded, counted and difference cells from the
    // product rows (a column without values gives "0").
    void recomputeTotals();

    // The rows whose difference is still to be posted, in grid order.
    std::vector<int> rowsToAdjust() const;
    bool hasUnpostedCounts() const { return !rowsToAdjust().empty(); }
    // Whether a count is still to be posted besides an adjustment in doubt
    // of `product` by `quantity` (its row's difference, while nothing was
    // counted since).
    bool hasUnpostedCountsBesides(std::int32_t product, std::int32_t quantity) const;
    // After its adjustment was stored: the counted quantity is the recorded
    // one, the difference "0".
    void markAdjusted(int row);
    // An adjustment of the product found stored after its reply was lost,
    // whatever has been counted since: the product's recorded quantity
    // becomes what the server now holds, and a count is compared with that.
    void takeStoredAdjustment(std::int32_t product, std::int32_t quantity);

    // The grid as the item entry writes counts into it.
    ItemLineTable &lines() { return table; }

    StringGridModel &grid;

private:
    class GridLines : public ItemLineTable {
    public:
        explicit GridLines(StringGridModel &grid) : grid(grid) {}
        int rows() const override;
        QString cell(int row, int column) const override;
        void setCell(int row, int column, const QString &text) override;
        int appendEmptyRow() override;

    private:
        StringGridModel &grid;
    };

    void setTotal(int column, bool always);

    GridLines table;
};
