#pragma once
// The counts of a stock take: a barcode read by the hand-held reader counts
// on the first product row of the sheet that holds that barcode exactly. The
// sheet's last row is its totals row and never takes a count.
#include "client/documents/items/item_line_table.h"
#include "client/documents/items/item_sink.h"
#include "client/documents/items/line_finder.h"

#include <optional>

namespace StockTakeColumn {
inline constexpr int oid = 0;
inline constexpr int category = 1;
inline constexpr int barcode = 2;
inline constexpr int name = 3;
inline constexpr int recorded = 4;
inline constexpr int counted = 5;     // empty until counted
inline constexpr int difference = 6;  // counted - recorded
} // namespace StockTakeColumn

// A quantity of the sheet's product rows as text: plain, no separators,
// decimals only where there are any.
QString plainQuantity(double value);
// Writes the row's difference, counted minus recorded.
void showDifference(ItemLineTable &sheet, int row);

class StockTakeCounts : public ItemSink {
public:
    explicit StockTakeCounts(ItemLineTable &sheet) : sheet(sheet) {}
    // Adds the count (a negative one lowers it) and writes the difference.
    ItemAdded addItem(const std::string &barcode, std::int32_t count) override;
    void entryStarts() override;
    void entryEnds() override;

private:
    ItemLineTable &sheet;
    std::optional<LineFinder> entryFinder;  // during an entry
};
