#include "client/shell/productlogic/product_sheet.h"

#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/core/number_text.h"
#include "common/core/strict_integer.h"

#include <cmath>
#include <map>

namespace {

constexpr int firstBranchColumn = 8;
constexpr std::size_t listedRows = 20;

enum Column { Category = 1, Code, Barcode, Name, Description1, Description2, Cost };

// Reasons of one row, joined.
class RowProblems {
public:
    void add(const std::string &reason) { text += (text.empty() ? "" : ", ") + reason; }
    bool any() const { return !text.empty(); }
    std::string text;
};

void readCost(const std::string &text, ProductSheetRow &row, RowProblems &problems) {
    try {
        const double cost = parseFloatText(text);
        if (text.empty() || !std::isfinite(float(cost)))
            throw NumberConversionError(text);
        row.purchaseCost = float(cost);
    } catch (const NumberConversionError &) {
        problems.add("入貨成本錯誤");
    }
}

void readQuantities(const TZelboExcel &book, int sheetRow, int branchCount, ProductSheetRow &row,
                    RowProblems &problems) {
    bool columnsWrong = !book.getCellText(firstBranchColumn + branchCount, sheetRow).empty();
    for (int branch = 0; branch < branchCount; ++branch) {
        const std::string text = book.getCellText(firstBranchColumn + branch, sheetRow);
        if (text.empty()) {
            columnsWrong = true;
            continue;
        }
        const auto quantity = parseStrictInteger(text);
        if (!quantity)
            problems.add("第 " + std::to_string(branch + 1) + " 間分店的數量錯誤");
        else
            row.quantities.push_back(*quantity);
    }
    if (columnsWrong)
        problems.add("分店數量應有 " + std::to_string(branchCount) + " 欄");
}

} // namespace

ProductSheet readProductSheet(const TZelboExcel &book, int branchCount) {
    ProductSheet sheet;
    std::map<std::string, int> barcodeRows;
    for (int sheetRow = 2;; ++sheetRow) {
        ProductSheetRow row;
        row.row = sheetRow;
        row.category = book.getCellText(Category, sheetRow);
        if (row.category.empty())
            break;
        row.id = book.getCellText(Code, sheetRow);
        row.barcode = book.getCellText(Barcode, sheetRow);
        row.name = book.getCellText(Name, sheetRow);
        row.description1 = book.getCellText(Description1, sheetRow);
        row.description2 = book.getCellText(Description2, sheetRow);

        RowProblems problems;
        if (row.name.empty())
            problems.add("沒有名稱");
        readCost(book.getCellText(Cost, sheetRow), row, problems);
        readQuantities(book, sheetRow, branchCount, row, problems);
        if (!row.barcode.empty()) {
            const auto [first, isNew] = barcodeRows.emplace(row.barcode, sheetRow);
            if (!isNew)
                problems.add("條碼與第" + std::to_string(first->second) + "行相同");
        }
        if (problems.any())
            sheet.bad.push_back({sheetRow, problems.text});
        else
            sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

std::string badProductRowsText(const std::vector<BadProductRow> &bad) {
    std::string text;
    for (std::size_t i = 0; i < bad.size() && i < listedRows; ++i)
        text += (i ? "\n" : "") + ("第" + std::to_string(bad[i].row) + "行: " + bad[i].reason);
    if (bad.size() > listedRows)
        text += "\n... (共 " + std::to_string(bad.size()) + " 行)";
    return text;
}
