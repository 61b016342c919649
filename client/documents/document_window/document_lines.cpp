#include "client/documents/document_window/document_lines.h"

#include "common/core/number_text.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

std::optional<double> readNumber(const QString &text) {
    double value = 0;
    if (!tryParseFloatText(text.trimmed().toStdString(), value)) {
        // An empty cell is 0, as the totals read it.
        if (text.trimmed().isEmpty()) return 0.0;
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int32_t> readLineQuantity(const QString &text) {
    const std::optional<double> value = readNumber(text);
    if (!value) return std::nullopt;
    const double whole = std::trunc(*value);
    if (whole < double(std::numeric_limits<std::int32_t>::min()) ||
        whole > double(std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return std::int32_t(whole);
}

std::optional<float> readLinePrice(const QString &text) {
    const std::optional<double> value = readNumber(text);
    if (!value || std::fabs(*value) > double(FLT_MAX)) return std::nullopt;
    return float(*value);
}

QString badNumberMessage(const QString &columnTitle, const QString &text) {
    return columnTitle + " '" + text + "' 不是有效的數字.";
}

std::vector<int> productRows(const ItemLineTable &table) {
    std::vector<int> rows;
    for (int row = 1; row < table.rows(); ++row)
        if (lineProduct(table, row) != 0) rows.push_back(row);
    return rows;
}

LineReading readDocumentLines(const ItemLineTable &table, const LineNumberColumns &columns) {
    LineReading reading;
    for (const int row : productRows(table)) {
        DocumentLine line;
        line.product = lineProduct(table, row);
        const std::optional<std::int32_t> quantity = readLineQuantity(table.cell(row, columns.quantity));
        if (!quantity) {
            reading.bad = BadLineCell{row, columns.quantity};
            return reading;
        }
        line.quantity = *quantity;
        if (columns.price >= 0) {
            const std::optional<float> price = readLinePrice(table.cell(row, columns.price));
            if (!price) {
                reading.bad = BadLineCell{row, columns.price};
                return reading;
            }
            line.price = *price;
        }
        reading.lines.push_back(line);
    }
    return reading;
}

void removeLineRow(ItemLineTable &table, int row, int columns) {
    const int last = table.rows() - 1;
    for (int below = row; below < last; ++below)
        for (int column = 0; column < columns; ++column) table.setCell(below, column, table.cell(below + 1, column));
    for (int column = 0; column < columns; ++column) table.setCell(last, column, QString());
}
