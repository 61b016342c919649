/*
 * Reads the import sheet row by row into ProductSheetRow values and collects every reason a row is
 * refused, instead of stopping at the first one. Each row is checked for a name, sendable texts,
 * its cost, its branch quantities and clashes with earlier rows. RowKeys holds the earlier rows,
 * so a row's clash check has to run before that row is added. Good rows and bad rows go to
 * separate lists, and badProductRowsText turns the bad list into one message.
 */
#include "client/shell/productlogic/product_sheet.h"

#include "client/shell/listlogic/field_checks.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "common/core/amount_bounds.h"
#include "common/core/number_text.h"
#include "common/core/strict_integer.h"

#include <cstdint>
#include <map>

namespace {

// Column H, counting column A as 1, as Column does.
constexpr int firstBranchColumn = 8;
// badProductRowsText lists at most this many bad rows.
constexpr std::size_t listedRows = 20;

enum Column { Category = 1, Code, Barcode, Name, Description1, Description2, Cost };

// Reasons of one row, joined.
class RowProblems {
public:
    // Reasons are joined with ", " in the order the checks run.
    void add(const std::string &reason) { text += (text.empty() ? "" : ", ") + reason; }
    bool any() const { return !text.empty(); }
    std::string text;
};

std::string outOfRange(const std::string &what) { return what + " " + amountOutOfRangeText; }

void checkTexts(const ProductSheetRow &row, RowProblems &problems) {
    const std::pair<const char *, const std::string *> texts[] = {
        {"類別", &row.category}, {"編號", &row.id},           {"條碼", &row.barcode},
        {"名稱", &row.name},     {"摘要一", &row.description1}, {"摘要二", &row.description2}};
    for (const auto &[field, text] : texts)
        if (!sendableText(*text)) problems.add(std::string("「") + field + "」有無法傳送的字元");
}

void readCost(const std::string &text, ProductSheetRow &row, RowProblems &problems) {
    double cost = 0;
    if (!tryParseFloatText(text, cost)) {
        problems.add("入貨成本錯誤");
        return;
    }
    // The cost travels as a 4-byte real: the server judges that value.
    row.purchaseCost = float(cost);
    if (!amountFits(row.purchaseCost)) problems.add(outOfRange("入貨成本"));
}

void readQuantities(const TZelboExcel &book, int sheetRow, int branchCount, ProductSheetRow &row,
                    RowProblems &problems) {
    // A filled cell just past the last branch column means there is one column too many.
    bool columnsWrong = !book.getCellText(firstBranchColumn + branchCount, sheetRow).empty();
    for (int branch = 0; branch < branchCount; ++branch) {
        const std::string text = book.getCellText(firstBranchColumn + branch, sheetRow);
        // An empty branch cell is reported once, as a wrong column count, and not as a bad number.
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
    // The sum is kept in 64 bits so an overflowing total is caught: two branches of 2000000000
    // give 4000000000, which is above INT32_MAX.
    std::int64_t total = 0;
    for (const std::int32_t quantity : row.quantities) total += quantity;
    if (total < INT32_MIN || total > INT32_MAX) problems.add(outOfRange("分店數量"));
}

// The rows a second import would take for one another: keys that would find
// the same stored product.
class RowKeys {
public:
    // The earlier row this one would be taken for, with the field that
    // matches; 0 when none.
    std::pair<int, const char *> clash(const ProductSheetRow &row) const {
        // Mirrors productRowKey: a row with a barcode is compared only with earlier rows that have
        // a barcode.
        if (!row.barcode.empty()) return {find(byBarcode, row.barcode), "條碼"};
        if (!row.id.empty()) {
            // A coded row without a barcode clashes with an earlier row of the same code. Failing
            // that, it clashes with an earlier row of the same name that had neither barcode nor
            // code, because that row is looked up by name among products without a barcode, and
            // this row would be one of them once stored.
            if (const int earlier = find(withoutBarcodeById, row.id)) return {earlier, "編號"};
            return {find(keyedByName, row.name), "名稱"};
        }
        // A row with neither barcode nor code clashes with any earlier row of the same name that
        // has no barcode, whether or not that row has a code.
        return {find(withoutBarcodeByName, row.name), "名稱"};
    }
    void add(const ProductSheetRow &row) {
        if (!row.barcode.empty()) {
            byBarcode.emplace(row.barcode, row.row);
            return;
        }
        // Every row without a barcode is recorded by its name; only the rows that also have no
        // code go into keyedByName.
        withoutBarcodeByName.emplace(row.name, row.row);
        if (row.id.empty())
            keyedByName.emplace(row.name, row.row);
        else
            withoutBarcodeById.emplace(row.id, row.row);
    }

private:
    // An empty key (a row without a name, refused anyway) finds nothing.
    static int find(const std::map<std::string, int> &rows, const std::string &key) {
        if (key.empty()) return 0;
        const auto found = rows.find(key);
        return found == rows.end() ? 0 : found->second;
    }

    std::map<std::string, int> byBarcode;
    std::map<std::string, int> withoutBarcodeById;
    std::map<std::string, int> withoutBarcodeByName;
    std::map<std::string, int> keyedByName;  // rows with neither barcode nor code
};

} // namespace

ProductRowKey productRowKey(const ProductSheetRow &row) {
    if (!row.barcode.empty()) return {ProductRowKey::By::barcode, row.barcode};
    if (!row.id.empty()) return {ProductRowKey::By::code, row.id};
    return {ProductRowKey::By::name, row.name};
}

ProductSheet readProductSheet(const TZelboExcel &book, int branchCount) {
    ProductSheet sheet;
    RowKeys keys;
    // Row 1 is the title row; reading stops at the first blank category, with no other limit.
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
        checkTexts(row, problems);
        readCost(book.getCellText(Cost, sheetRow), row, problems);
        readQuantities(book, sheetRow, branchCount, row, problems);
        if (const auto [earlier, field] = keys.clash(row); earlier)
            problems.add(std::string(field) + "與第" + std::to_string(earlier) + "行相同");
        // Bad rows are added too, so later rows are still compared with them.
        keys.add(row);
        if (problems.any())
            sheet.bad.push_back({sheetRow, problems.text});
        else
            sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

std::string badProductRowsText(const std::vector<BadProductRow> &bad) {
    std::string text;
    // For example, 25 bad rows give 20 lines and then one more line with the total of 25.
    for (std::size_t i = 0; i < bad.size() && i < listedRows; ++i)
        text += (i ? "\n" : "") + ("第" + std::to_string(bad[i].row) + "行: " + bad[i].reason);
    if (bad.size() > listedRows)
        text += "\n... (共 " + std::to_string(bad.size()) + " 行)";
    return text;
}
