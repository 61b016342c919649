/*
 * Implements the insert, update and delete checks of each master record type with shared queries:
 * recordExists for parents, valueTaken for unique fields and isReferenced for child rows. Inserts
 * compare against every stored record through newRecord; updates compare against all but the
 * record's own oid. Each insert runs its refusing checks before numberEmptyCode, so a refused
 * record keeps its empty id.
 */
#include "server/rules/master_rules.h"

#include "common/records/document_records.h"
#include "server/rules/code_numbering.h"
#include "server/rules/rule_queries.h"

#include <initializer_list>
#include <string_view>

namespace {

// The table name each record type is stored under, used by every query here.
template <class T>
constexpr std::string_view tableOf = RecordTable<T>::name;

// True when none of the tables refers to `oid` through `column`.
bool unreferenced(zelboDatabase &db, std::initializer_list<std::string_view> tables,
                  std::string_view column, std::int32_t oid) {
    // Stops at the first table that refers to the oid; an empty table list counts as unreferenced.
    for (std::string_view table : tables)
        if (isReferenced(db, table, column, oid)) return false;
    return true;
}

// A new record is compared with every stored one (`oid` 0), whatever
// identity its request carried; a changed one with every other.
constexpr std::int32_t newRecord = 0;

bool barcodeFree(zelboDatabase &db, const Product &product, std::int32_t ownOid) {
    // An empty barcode is never compared, so any number of products may lack one.
    return product.barcode.empty() || !valueTaken(db, tableOf<Product>, "barcode", product.barcode, ownOid);
}

template <class Named>
bool nameFree(zelboDatabase &db, const Named &record, std::int32_t ownOid) {
    // Serves any record type with a name field and a RecordTable entry; used for both category
    // types and branches.
    return !valueTaken(db, tableOf<Named>, "name", record.name, ownOid);
}

}  // namespace

bool checkInsert(zelboDatabase &db, Product &product) {
    if (!recordExists(db, tableOf<ProductCategory>, product.category)) return false;
    if (!barcodeFree(db, product, newRecord)) return false;
    numberEmptyCode(db, product.id, tableOf<Product>, firstRecordCode);
    return true;
}

bool checkUpdate(zelboDatabase &db, const Product &product) {
    // Passing the product's own oid keeps its unchanged barcode from counting as taken.
    return recordExists(db, tableOf<ProductCategory>, product.category) &&
           barcodeFree(db, product, product.oid);
}

bool checkDelete(zelboDatabase &db, const Product &product) {
    // Refused while any of these four tables has a product column equal to this oid.
    return unreferenced(db, {tableOf<PItem>, tableOf<SItem>, tableOf<ShItem>, tableOf<Stock>}, "product",
                        product.oid);
}

bool checkInsert(zelboDatabase &db, ProductCategory &category) {
    if (!nameFree(db, category, newRecord)) return false;
    numberEmptyCode(db, category.id, tableOf<ProductCategory>, firstGroupCode);
    return true;
}

bool checkUpdate(zelboDatabase &db, const ProductCategory &category) {
    return nameFree(db, category, category.oid);
}

bool checkDelete(zelboDatabase &db, const ProductCategory &category) {
    return unreferenced(db, {tableOf<Product>}, "category", category.oid);
}

bool checkInsert(zelboDatabase &db, CustomerCategory &category) {
    if (!nameFree(db, category, newRecord)) return false;
    numberEmptyCode(db, category.id, tableOf<CustomerCategory>, firstGroupCode);
    return true;
}

bool checkUpdate(zelboDatabase &db, const CustomerCategory &category) {
    return nameFree(db, category, category.oid);
}

bool checkDelete(zelboDatabase &db, const CustomerCategory &category) {
    return unreferenced(db, {tableOf<Customer>}, "category", category.oid);
}

bool checkInsert(zelboDatabase &db, Branch &branch) {
    if (!nameFree(db, branch, newRecord)) return false;
    numberEmptyCode(db, branch.id, tableOf<Branch>, firstGroupCode);
    return true;
}

bool checkUpdate(zelboDatabase &db, const Branch &branch) {
    return nameFree(db, branch, branch.oid);
}

bool checkDelete(zelboDatabase &db, const Branch &branch) {
    return unreferenced(db, {tableOf<BranchInfo>, tableOf<Employee>}, "branch", branch.oid);
}

bool checkInsert(zelboDatabase &db, Supplier &supplier) {
    // Suppliers have no parent or unique field to check, so insert only numbers the code.
    numberEmptyCode(db, supplier.id, tableOf<Supplier>, firstRecordCode);
    return true;
}

bool checkUpdate(zelboDatabase &, const Supplier &) {
    return true;
}

bool checkDelete(zelboDatabase &db, const Supplier &supplier) {
    return unreferenced(db, {tableOf<PO>}, "supplier", supplier.oid);
}

bool checkInsert(zelboDatabase &db, Customer &customer) {
    // A customer's category is looked up in the customer category table, not the product one.
    if (!recordExists(db, tableOf<CustomerCategory>, customer.category)) return false;
    numberEmptyCode(db, customer.id, tableOf<Customer>, firstRecordCode);
    return true;
}

bool checkUpdate(zelboDatabase &db, const Customer &customer) {
    return recordExists(db, tableOf<CustomerCategory>, customer.category);
}

bool checkDelete(zelboDatabase &db, const Customer &customer) {
    return unreferenced(db, {tableOf<SO>}, "customer", customer.oid);
}

namespace {

bool homeBranchExists(zelboDatabase &db, const Employee &employee) {
    // Home branch 0 is not looked up; any other value must name a stored branch.
    return employee.branch == 0 || recordExists(db, tableOf<Branch>, employee.branch);
}

}  // namespace

bool checkInsert(zelboDatabase &db, Employee &employee) {
    // Unlike the other inserts, no code is assigned here, so the id is checked as sent.
    return homeBranchExists(db, employee) && !valueTaken(db, tableOf<Employee>, "id", employee.id, newRecord);
}

bool checkUpdate(zelboDatabase &db, const Employee &employee) {
    return homeBranchExists(db, employee) && !valueTaken(db, tableOf<Employee>, "id", employee.id, employee.oid);
}

bool checkDelete(zelboDatabase &db, const Employee &employee) {
    // These four tables name an employee through their employee column, Product among them.
    return unreferenced(db, {tableOf<Product>, tableOf<PO>, tableOf<Shift>, tableOf<SO>}, "employee",
                        employee.oid);
}

// Staff messages have no rule: every insert, update and delete goes on.
bool checkInsert(zelboDatabase &, EmpMsg &) {
    return true;
}

bool checkUpdate(zelboDatabase &, const EmpMsg &) {
    return true;
}

bool checkDelete(zelboDatabase &, const EmpMsg &) {
    return true;
}

bool checkUpdate(zelboDatabase &, const BarcodeSetup &) {
    return true;
}
