/*
 * Gathers each product row of a transfer grid as units and product, with its row number, stopping
 * at the first row whose quantity is not a whole positive number.
 */
#include "client/documents/transfer_logic/transfer_lines_out.h"

#include "client/documents/items/transfer_lines.h"
#include "client/documents/transfer_logic/transfer_checks.h"
#include "common/core/number_text.h"

#include <cmath>
#include <limits>

namespace {

// The units of a line, nothing when the text is no number a line can hold.
std::optional<std::int32_t> lineUnits(const QString &text) {
    const QString trimmed = text.trimmed();
    // An empty cell reads as 0 units, which the caller then refuses as not greater than 0.
    if (trimmed.isEmpty()) return 0;
    double value = 0;
    if (!tryParseFloatText(trimmed.toStdString(), value)) return std::nullopt;
    // Cut toward zero: "2.9" gives 2, and "0.5" gives 0, which is refused.
    value = std::trunc(value);
    // Any value whose magnitude exceeds the int32 maximum counts as no number, so the cast below
    // cannot overflow.
    if (std::abs(value) > double(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return std::int32_t(value);
}

}  // namespace

TransferLinesOut collectTransferLines(const ItemLineTable &grid) {
    TransferLinesOut out;
    for (int row = 1; row < grid.rows(); ++row) {
        const std::int32_t product = lineProduct(grid, row);
        // Rows without a product are passed over, not refused.
        if (product == 0) continue;
        const QString name = grid.cell(row, TransferColumn::name);
        const std::optional<std::int32_t> units = lineUnits(grid.cell(row, TransferColumn::quantity));
        if (!units) {
            out.problem = "貨品 '" + name + "' 的數量錯誤.";
            // On a problem the lines gathered so far are returned with it; the rows after it are
            // not read.
            return out;
        }
        if (*units <= 0) {
            out.problem = "貨品 '" + name + "' 的數量必須大於 0.";
            return out;
        }
        out.lines.push_back({*units, product});
        out.rows.push_back(row);
    }
    // Only when no row has a product; a problem found earlier has already returned.
    if (out.lines.empty()) out.problem = noLinesMessage;
    return out;
}
