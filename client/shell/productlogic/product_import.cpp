/*
 * Stores a checked product sheet in two passes. First, a stored-product look-up for each row sorts
 * the rows into present and missing. Then SheetStore sends the missing rows one by one, adding new
 * categories to the caller's ProductCategories so that later rows reuse their oids. The first
 * failure returns at once with its row and the count of rows left unsent, and productImportText
 * turns that result into the message shown.
 */
#include "client/shell/productlogic/product_import.h"

#include "client/shell/listlogic/search_condition.h"
#include "client/shell/productlogic/product_requests.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_codes.h"

#include <algorithm>

namespace {

using Stop = ProductImportResult::Stop;

// rowList names at most this many rows, then appends " ...".
constexpr std::size_t listedRows = 20;

// The List condition that finds the row's product when it is stored.
std::string storedCondition(const ProductSheetRow &row) {
    const ProductRowKey key = productRowKey(row);
    SearchCondition condition;
    switch (key.by) {
    case ProductRowKey::By::barcode:
        condition.addEquals("barcode", key.value);
        break;
    case ProductRowKey::By::code:
        condition.addEquals("id", key.value);
        // A row keyed by code or name only matches products without a barcode, so a barcoded
        // product with the same id or name does not make the row count as present.
        condition.addEquals("barcode", "");
        break;
    case ProductRowKey::By::name:
        condition.addEquals("name", key.value);
        condition.addEquals("barcode", "");
        break;
    }
    return condition.text();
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

// Holds what every stored row shares. The categories are the caller's, so categories created here
// stay in them after the import.
class SheetStore {
public:
    SheetStore(WWWconnection &connection, const std::vector<std::int32_t> &branchOids, ProductCategories &categories,
               std::int32_t employee, dbDateTime now)
        : connection(connection), branchOids(branchOids), categories(categories), employee(employee), now(now) {}

    // Stores the row; false (with the cause in `result`) when refused.
    bool store(const ProductSheetRow &row, ProductImportResult &result) {
        const std::int32_t category = categoryOf(row.category, result);
        // categoryOf has already set the stop, the category and the reason.
        if (category < Ok) return false;
        std::vector<BranchInfo> stock;
        // Quantities pair with branches by position, and extra entries on either side are dropped.
        for (std::size_t b = 0; b < branchOids.size() && b < row.quantities.size(); ++b)
            stock.push_back({branchOids[b], row.quantities[b], 0});
        const ChangeReply reply = insertProduct(connection, productOf(row, category, employee, now), stock);
        if (reply.status >= Ok) return true;
        result.reason = reply.refusal;
        // Only a cause the client has seen for itself is named.
        result.stop = reply.refusal.empty() && barcodeStored(connection, row.barcode) ? Stop::barcodeStored
                                                                                       : Stop::productRefused;
        return false;
    }

private:
    // The category's oid, created when the shop has none of that name;
    // below Ok when the server refuses to create it.
    std::int32_t categoryOf(const std::string &name, ProductImportResult &result) {
        const auto known = std::find(categories.names.begin(), categories.names.end(), name);
        if (known != categories.names.end()) return categories.oids[std::size_t(known - categories.names.begin())];
        const ChangeReply reply = insertProductCategory(connection, name);
        if (reply.status < Ok) {
            result.stop = Stop::categoryRefused;
            result.category = name;
            result.reason = reply.refusal;
            // This status is below Ok, which store reads as a failure.
            return reply.status;
        }
        categories.names.push_back(name);
        // On success, the reply's status is the new category's oid.
        categories.oids.push_back(reply.status);
        return reply.status;
    }

    WWWconnection &connection;
    const std::vector<std::int32_t> &branchOids;
    ProductCategories &categories;
    std::int32_t employee;
    dbDateTime now;
};

std::string rowList(const std::vector<int> &rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size() && i < listedRows; ++i)
        text += (i ? ", " : "") + std::to_string(rows[i]);
    if (rows.size() > listedRows) text += " ...";
    return "第" + text + "行";
}

std::string stopText(const ProductImportResult &result) {
    const std::string row = "第" + std::to_string(result.stoppedRow) + "行";
    // Stop::none gives an empty text; productImportText only calls this for a stop.
    switch (result.stop) {
    case Stop::categoryRefused: return row + "不能加入類別" + result.category + ", 匯入到這行停止了.";
    case Stop::barcodeStored: return row + "條碼己存在, 匯入到這行停止了.";
    case Stop::productRefused: return row + "不能加入貨品, 匯入到這行停止了.";
    case Stop::connectionLost: return "無法連線, 請從新連線.\n" + row + "傳送時斷線了, 匯入到這行停止了.";
    case Stop::none: break;
    }
    return {};
}

} // namespace

ProductImportResult storeProductSheet(WWWconnection &connection, const ProductSheet &sheet,
                                      const std::vector<std::int32_t> &branchOids,
                                      ProductCategories &categories, std::int32_t employee,
                                      dbDateTime now) {
    ProductImportResult result;
    std::vector<const ProductSheetRow *> missing;
    try {
        for (const ProductSheetRow &row : sheet.rows) {
            if (countProducts(connection, storedCondition(row)) > 0)
                result.present.push_back(row.row);
            else
                missing.push_back(&row);
        }
    } catch (const ConnectionLost &) {
        // The connection was lost before anything was sent. Nothing is counted as present, every
        // row counts as not sent, and stoppedRow stays 0, which productImportText reports as
        // nothing imported.
        result.present.clear();
        result.stop = Stop::connectionLost;
        result.notSent = int(sheet.rows.size());
        return result;
    }

    SheetStore store(connection, branchOids, categories, employee, now);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        bool stored = false;
        try {
            stored = store.store(*missing[i], result);
        } catch (const ConnectionLost &) {
            // stored stays false, so the row is handled as a stop below.
            result.stop = Stop::connectionLost;
        }
        if (!stored) {
            result.stoppedRow = missing[i]->row;
            // This counts the rows still to store after this one. For example, 5 missing rows
            // failing at i = 1 leave 3.
            result.notSent = int(missing.size() - i - 1);
            return result;
        }
        ++result.stored;
    }
    return result;
}

std::string productImportText(const ProductImportResult &result, const std::string &file) {
    // stoppedRow stays 0 only when the connection was lost during the look-up pass.
    if (result.stop == Stop::connectionLost && result.stoppedRow == 0)
        return "無法連線, 請從新連線.\n沒有匯入任何貨品.";
    std::string text;
    if (result.stop == Stop::none) {
        text = std::to_string(result.stored) + "資料已成功由" + file + "輸入.";
    } else {
        const std::string row = "第" + std::to_string(result.stoppedRow) + "行";
        text = stopText(result);
        if (!result.reason.empty()) text += " " + result.reason;
        text += "\n已加入 " + std::to_string(result.stored) + " 項貨品 (" + row + "之前)";
        // The request for this row went unanswered, so the row is named as possibly added.
        if (result.stop == Stop::connectionLost) text += ", " + row + "可能已加入";
        if (result.notSent > 0) text += ", 之後的 " + std::to_string(result.notSent) + " 行沒有匯入";
        text += ".";
        // A second import skips rows already stored, because the look-up pass puts them in
        // present.
        if (result.stop == Stop::connectionLost) text += "\n從新連線後再匯入同一檔案, 已加入的貨品會略過.";
    }
    // Rows found already stored are listed in both the success message and the stop message.
    if (!result.present.empty())
        text += "\n已存在的 " + std::to_string(result.present.size()) + " 行沒有再加入: " + rowList(result.present) + ".";
    return text;
}
