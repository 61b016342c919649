#include "client/documents/document_window/document_lines.h"

#include "common/core/number_text.h"
#include "common/core/quantity_text.h"

#include <cfloat>
#include <cmath>

std::optional<std::int32_t> readLineQuantity(const QString &text) { return parseQuantityText(text.toStdString()); }

std::optional<float> readLinePrice(const QString &text) {
    const QString plain = text.trimmed();
    for (const QChar c : plain)
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != ',' && c != '.' && c != '-' && c != '+')
            return std::nullopt;
    // An empty price is 0, as the totals read it.
    if (plain.isEmpty()) return 0.0f;
    double value = 0;
    if (!tryParseFloatText(plain.toStdString(), value) || std::fabs(value) > double(FLT_MAX)) return std::nullopt;
    return float(value);
}

std::optional<QString> lineCellProblem(const LineNumberColumns &columns, int column, const QString &title,
                                       const QString &text) {
    if (column == columns.quantity) {
        const std::optional<std::int32_t> quantity = readLineQuantity(text);
        if (!quantity) return badNumberMessage(title, text);
        if (columns.positiveQuantity && *quantity <= 0) return title + "必須大於 0.";
    } else if (column == columns.price && !readLinePrice(text)) {
        return badNumberMessage(title, text);
    }
    return std::nullopt;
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
        for (const int column : {columns.quantity, columns.price}) {
            if (column < 0) continue;
            if (auto problem = lineCellProblem(columns, column, table.cell(0, column), table.cell(row, column))) {
                reading.bad = BadLineCell{row, column, *problem};
                return reading;
            }
        }
        DocumentLine line;
        line.product = lineProduct(table, row);
        line.quantity = *readLineQuantity(table.cell(row, columns.quantity));
        if (columns.price >= 0) line.price = *readLinePrice(table.cell(row, columns.price));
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

void RetypedCodes::rowRemoved(int row) {
    std::map<int, QString> moved;
    for (const auto &[at, code] : codes)
        if (at != row) moved.emplace(at > row ? at - 1 : at, code);
    codes = std::move(moved);
}

std::optional<QString> RetypedCodes::productCode(int row) const {
    const auto found = codes.find(row);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::optional<int> firstUnmatchedCode(const ItemLineTable &table, const RetypedCodes &retyped) {
    for (int row = 1; row < table.rows(); ++row) {
        const QString code = table.cell(row, lineCodeColumn).trimmed();
        if (lineProduct(table, row) == 0) {
            if (!code.isEmpty()) return row;
        } else if (const std::optional<QString> productCode = retyped.productCode(row);
                   productCode && code != productCode->trimmed()) {
            return row;
        }
    }
    return std::nullopt;
}
