/*
 * Builds shop records in memory and stores each one directly with insertRecord, so report tests
 * get fixed data without going through the server. The category, branch, supplier and product
 * helpers return the oid that insertRecord gives back, which callers pass as references into later
 * records such as a product's category or a sale's branch. The purchase, sale, transfer and
 * adjustment helpers discard that oid.
 */
#include "tests/server_support/shop_records.h"

#include "common/records/record_access.h"

std::int32_t addCategory(zelboDatabase &db, const std::string &name, const std::string &id) {
    ProductCategory category;
    category.name = name;
    category.id = id;
    return insertRecord(db, category);
}

std::int32_t addBranch(zelboDatabase &db, const std::string &name, const std::string &letter) {
    Branch branch;
    branch.id = letter;
    branch.name = name;
    // For letter "A" the three prefixes become "PA", "SA" and "TA".
    branch.po = "P" + letter;
    branch.so = "S" + letter;
    branch.shift = "T" + letter;
    return insertRecord(db, branch);
}

std::int32_t addSupplier(zelboDatabase &db, const std::string &name) {
    Supplier supplier;
    supplier.name = name;
    return insertRecord(db, supplier);
}

std::int32_t addProduct(zelboDatabase &db, const std::string &name, const std::string &id, const std::string &barcode,
                        std::int32_t category, double averageCost, std::vector<BranchInfo> rows) {
    Product product;
    product.name = name;
    product.id = id;
    product.barcode = barcode;
    product.category = category;
    product.averageCost = averageCost;
    // The sum is taken before the next line moves rows away. Branch quantities 3 and 5 add 8 onto
    // Product's initial quantity.
    for (const BranchInfo &row : rows) product.quantity += row.quantity;
    product.branchInfos = std::move(rows);
    return insertRecord(db, product);
}

void addPurchase(zelboDatabase &db, std::int32_t id, std::int32_t supplier, std::int32_t branch, dbDateTime date,
                 bool cancel, std::vector<PItem> lines) {
    PO po;
    po.id = id;
    po.supplier = supplier;
    po.branch = branch;
    po.transDate = date;
    po.cancel = cancel;
    // Line vectors are taken by value and moved in, so a temporary passed by the caller is not
    // copied again.
    po.pItems = std::move(lines);
    insertRecord(db, po);
}

void addSale(zelboDatabase &db, std::int32_t id, std::int32_t branch, dbDateTime date, std::int32_t employee,
             bool cancel, std::vector<SItem> lines) {
    SO so;
    so.id = id;
    so.branch = branch;
    so.transDate = date;
    so.employee = employee;
    so.cancel = cancel;
    so.items = std::move(lines);
    insertRecord(db, so);
}

void addTransfer(zelboDatabase &db, std::int32_t id, std::int32_t from, std::int32_t to, dbDateTime date, bool cancel,
                 std::vector<ShItem> lines) {
    Shift shift;
    shift.id = id;
    shift.from = from;
    shift.to = to;
    shift.transDate = date;
    shift.cancel = cancel;
    shift.items = std::move(lines);
    insertRecord(db, shift);
}

void addAdjustment(zelboDatabase &db, std::int32_t branch, std::int32_t product, dbDateTime date, std::int32_t quantity,
                   bool cancel) {
    // Unlike the other documents, no id is set on this record.
    Stock stock;
    stock.branch = branch;
    stock.product = product;
    stock.transDate = date;
    stock.quantity = quantity;
    stock.cancel = cancel;
    insertRecord(db, stock);
}

