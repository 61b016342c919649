#include "client/shell/productlogic/product_import.h"

#include "client/shell/productlogic/product_requests.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>

namespace {

// The category's oid, created when the shop has none of that name; 0 when
// the server refuses to create it.
std::int32_t categoryOf(WWWconnection &connection, const std::string &name, ProductCategories &categories) {
    const auto known = std::find(categories.names.begin(), categories.names.end(), name);
    if (known != categories.names.end())
        return categories.oids[std::size_t(known - categories.names.begin())];
    const std::int32_t oid = insertProductCategory(connection, name);
    if (oid < Ok)
        return 0;
    categories.names.push_back(name);
    categories.oids.push_back(oid);
    return oid;
}

Product productOf(const ProductSheetRow &row, std::int32_t category, std::int32_t employee, dbDateTime now) {
    Product product;
    product.category = category;
    product.id = row.id;
    product.barcode = row.barcode;
    product.name = row.name;
    product.description1 = row.description1;
    product.description2 = row.description2;
    product.purchaseCost = row.purchaseCost;
    product.averageCost = row.purchaseCost;
    product.employee = employee;
    product.lastUpdate = now;
    return product;
}

} // namespace

ProductImportResult storeProductSheet(WWWconnection &connection, const ProductSheet &sheet,
                                      const std::vector<std::int32_t> &branchOids,
                                      ProductCategories &categories, std::int32_t employee,
                                      dbDateTime now) {
    ProductImportResult result;
    for (std::size_t i = 0; i < sheet.rows.size(); ++i) {
        const ProductSheetRow &row = sheet.rows[i];
        const std::int32_t category = categoryOf(connection, row.category, categories);
        bool refused = category == 0;
        if (refused) {
            result.refusedCategory = row.category;
        } else {
            std::vector<BranchInfo> stock;
            for (std::size_t b = 0; b < branchOids.size() && b < row.quantities.size(); ++b)
                stock.push_back({branchOids[b], row.quantities[b], 0});
            refused = insertProduct(connection, productOf(row, category, employee, now), stock) < Ok;
        }
        if (refused) {
            result.refusedRow = row.row;
            result.skipped = int(sheet.rows.size() - i - 1);
            return result;
        }
        ++result.stored;
    }
    return result;
}

std::string productImportText(const ProductImportResult &result, const std::string &file) {
    if (result.refusedRow == 0)
        return std::to_string(result.stored) + "資料已成功由" + file + "輸入.";
    const std::string row = std::to_string(result.refusedRow);
    std::string text = result.refusedCategory.empty()
                           ? "第" + row + "行條碼己存在, 匯入到這行停止了."
                           : "第" + row + "行不能加入類別" + result.refusedCategory + ", 匯入到這行停止了.";
    text += "\n已加入 " + std::to_string(result.stored) + " 項貨品 (第" + row + "行之前)";
    if (result.skipped > 0)
        text += ", 之後的 " + std::to_string(result.skipped) + " 行沒有匯入";
    return text + ".";
}
