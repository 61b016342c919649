/*
 * Holds a grid's cells and column widths. The constructor and addRow keep every row exactly as
 * wide as the widths vector.
 */
#include "client/reports/core/report_table.h"

#include <numeric>
#include <utility>

ReportTable::ReportTable(std::vector<std::string> titles, std::vector<int> columnWidths, int lastLeft)
    : widths(std::move(columnWidths)), lastLeftColumn(lastLeft), numeric(widths.size(), false) {
    addRow(std::move(titles));
}

ReportTable ReportTable::blank(int columns, int lastLeft) {
    return ReportTable(std::vector<std::string>(static_cast<std::size_t>(columns)),
                       std::vector<int>(static_cast<std::size_t>(columns), 50), lastLeft);
}

int ReportTable::dataRowCount() const {
    const int below = rowCount() - 1;
    // The totals row is counted off only when some row exists below the header, so a header-only
    // grid gives 0, not -1.
    return totalsRow && below > 0 ? below - 1 : below;
}

int ReportTable::totalWidth() const { return std::accumulate(widths.begin(), widths.end(), 0); }

void ReportTable::addRow(ReportRow row) {
    row.resize(widths.size());
    rows.push_back(std::move(row));
}

void ReportTable::numbersAfterLastLeft() {
    numeric.assign(widths.size(), false);
    // With lastLeft 1 and seven columns, columns 2 to 6 are marked numeric.
    for (std::size_t c = static_cast<std::size_t>(lastLeftColumn) + 1; c < numeric.size(); ++c) numeric[c] = true;
}
