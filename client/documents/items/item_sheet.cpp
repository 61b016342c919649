/*
 * Reads the item sheet's rows into an ItemList, stopping at the first row whose barcode cell is
 * empty. A bad count does not stop the reading, so every bad row is collected.
 */
#include "client/documents/items/item_sheet.h"

#include "common/core/strict_integer.h"
#include "client/shell/spreadsheet/zelbo_excel.h"

ItemList readItemSheet(const TZelboExcel &book) {
    ItemList list;
    for (int row = 2;; ++row) {
        const std::string barcode = book.getCellText(1, row);
        if (barcode.empty())
            break;
        const std::string count = book.getCellText(2, row);
        const auto value = parseStrictInteger(count);
        if (!value) {
            list.bad.push_back({row, barcode + "," + count, count.empty() ? "沒有數量" : "數量不是整數"});
            continue;
        }
        if (*value <= 0) {
            ++list.skipped;
            continue;
        }
        list.items.push_back({barcode, *value, row});
    }
    return list;
}
