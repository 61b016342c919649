/*
 * Plain structs for the master data, each paired with a RecordTable specialization that the
 * generic mapper reads to build, write and read its table. Every struct except BranchInfo has an
 * `oid` that is not among its listed columns. The mapper fills `oid` on insert and on load. A
 * Product's branchInfos are not a column. They go to the BranchInfo table as child rows, keyed by
 * the product's oid and their array position. The two category types share one column list through
 * CategoryTable. nextVersion steps the version byte that each record carries.
 */
#pragma once
// Master data. References are oids of the named table (0 = none); `version`
// is the optimistic lock byte, wrapping from 127 to -128.
#include "common/core/date_time.h"
#include "common/records/record_table.h"

#include <cstdint>
#include <string>
#include <vector>

// The version byte after one more change: 127 is followed by -128.
inline std::int8_t nextVersion(std::int8_t version) {
    // The addition is done in unsigned 8-bit terms and converted back, so it wraps: 127 becomes
    // 128 as a uint8, which converts to -128, and -1 (255) steps to 0.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(version) + 1);
}

// The quantity of one product at one branch and that branch's minimum stock.
struct BranchInfo {
    std::int32_t branch = 0;  // Branch
    std::int32_t quantity = 0;
    std::int32_t bound = 0;

    // The defaulted comparison compares all three members, so rows for the same branch with a
    // different quantity are unequal.
    bool operator==(const BranchInfo &) const = default;
};

struct Product {
    std::string barcode;
    std::int32_t category = 0;  // ProductCategory
    std::string id;
    std::string name;
    std::string description1;
    std::string description2;
    float purchaseCost = 0;
    double averageCost = 0;
    std::int32_t quantity = 0;
    std::int32_t employee = 0;  // Employee
    dbDateTime lastUpdate = unsetDate;
    // This is not a stored column. Insert writes these rows to the BranchInfo table, update
    // deletes and rewrites all of them, and load reads them back ordered by position.
    std::vector<BranchInfo> branchInfos;
    bool printBarcode = false;
    // Stored like any other column, but the mapper's update matches on oid alone and never
    // compares this byte, so checking it is left to the caller.
    std::int8_t version = 0;
    // Not in the column list. Insert sets it from a new oid, and load sets it from the oid it was
    // asked for.
    std::int32_t oid = 0;

    // Compares every member, including branchInfos element by element in order. Two products
    // holding the same rows in a different order therefore compare unequal.
    bool operator==(const Product &) const = default;
};

struct ProductCategory {
    std::string name;
    std::string id;
    std::int32_t oid = 0;
    std::int8_t version = 0;

    bool operator==(const ProductCategory &) const = default;
};

struct CustomerCategory {
    std::string name;
    std::string id;
    std::int32_t oid = 0;
    std::int8_t version = 0;

    bool operator==(const CustomerCategory &) const = default;
};

struct Branch {
    std::string id;
    std::string name;
    std::string po;  // purchase-order number prefix
    std::int32_t poId = 0;
    std::string so;
    std::int32_t soId = 0;
    std::string shift;
    std::int32_t shiftId = 0;
    std::int32_t oid = 0;
    std::int8_t version = 0;

    bool operator==(const Branch &) const = default;
};

struct Supplier {
    std::string id;
    std::string name;
    std::string address1;
    std::string address2;
    std::string address3;
    std::string address4;
    std::string person;
    std::string telephone;
    std::string fax;
    std::string email;
    std::string remark;
    dbDateTime lastUpdate = unsetDate;
    std::int32_t employee = 0;  // Employee
    std::int8_t version = 0;
    std::int32_t oid = 0;

    bool operator==(const Supplier &) const = default;
};

struct Customer {
    std::string id;
    std::string name;
    std::string address1;
    std::string address2;
    std::string address3;
    std::string address4;
    std::string person;
    std::string telephone;
    std::string fax;
    std::string email;
    std::string remark;
    std::int32_t category = 0;  // CustomerCategory
    dbDateTime lastUpdate = unsetDate;
    std::int32_t employee = 0;  // Employee
    std::int8_t version = 0;
    std::int32_t oid = 0;

    bool operator==(const Customer &) const = default;
};

struct Employee {
    std::string id;
    std::string name;
    std::string password;  // a salted hash once stored by the server
    std::int32_t permission = 0;
    std::int32_t oid = 0;
    std::int8_t version = 0;
    std::string remark;
    std::int32_t insertPermission = 0;
    std::int32_t updatePermission = 0;
    std::int32_t deletePermission = 0;
    std::string email;
    std::string telephone;
    std::int32_t branch = 0;  // Branch; 0 = every branch
    dbDateTime messageDate = unsetDate;
    std::int32_t hdsn = 0;    // the one computer allowed; 0 = any

    bool operator==(const Employee &) const = default;
};

struct EmpMsg {
    dbDateTime transDate = unsetDate;
    std::int32_t from = 0;  // Employee
    std::int32_t to = 0;    // Employee; 0 = everybody
    std::string message;
    std::int8_t version = 0;
    std::int32_t oid = 0;

    bool operator==(const EmpMsg &) const = default;
};

template <>
struct RecordTable<BranchInfo> {
    static constexpr const char *name = "BranchInfo";
    // The listed order is the stored order. The mapper uses it in the same order for column lists,
    // bindings and reads, and it need not follow the struct: quantity is declared before bound but
    // listed after it.
    static constexpr auto columns = std::tuple{
        Column{"branch", &BranchInfo::branch},
        Column{"bound", &BranchInfo::bound},
        Column{"quantity", &BranchInfo::quantity},
    };
    // One row per (product, branch); the look-up leads with the product.
    static std::vector<IndexSpec> indexes() { return {{{"product", "branch"}, true}}; }
};

template <>
struct RecordTable<Product> {
    static constexpr const char *name = "Product";
    static constexpr auto columns = std::tuple{
        Column{"barcode", &Product::barcode},
        Column{"category", &Product::category},
        Column{"id", &Product::id},
        Column{"name", &Product::name},
        Column{"description1", &Product::description1},
        Column{"description2", &Product::description2},
        Column{"purchaseCost", &Product::purchaseCost},
        Column{"averageCost", &Product::averageCost},
        Column{"quantity", &Product::quantity},
        Column{"employee", &Product::employee},
        Column{"printBarcode", &Product::printBarcode},
        Column{"version", &Product::version},
        Column{"lastUpdate", &Product::lastUpdate},
    };
    // "product" names the owner column that installTable adds to the BranchInfo table.
    // BranchInfo's unique index refers to the same name, so the two must agree.
    static constexpr auto children = std::tuple{ChildRows{"product", &Product::branchInfos}};
    // Four single-column indexes, all declared non-unique. Unlike BranchInfo's index, these
    // declarations do not make the table refuse two products with the same barcode or id.
    static std::vector<IndexSpec> indexes() { return {{{"barcode"}}, {{"id"}}, {{"name"}}, {{"category"}}}; }
};

// Both category specializations inherit these columns and indexes and add only their own table
// name, so a change here alters both tables.
template <class Category>
struct CategoryTable {
    static constexpr auto columns = std::tuple{
        Column{"name", &Category::name},
        Column{"id", &Category::id},
        Column{"version", &Category::version},
    };
    static std::vector<IndexSpec> indexes() { return {{{"name"}}, {{"id"}}}; }

    bool operator==(const CategoryTable &) const = default;
};

template <>
struct RecordTable<ProductCategory> : CategoryTable<ProductCategory> {
    static constexpr const char *name = "ProductCategory";
};

template <>
struct RecordTable<CustomerCategory> : CategoryTable<CustomerCategory> {
    static constexpr const char *name = "CustomerCategory";
};

template <>
struct RecordTable<Branch> {
    static constexpr const char *name = "Branch";
    // The oid is not listed here, as in every table. The column order differs from the struct's
    // field order, which is fine because every statement follows this list.
    static constexpr auto columns = std::tuple{
        Column{"name", &Branch::name},
        Column{"id", &Branch::id},
        Column{"version", &Branch::version},
        Column{"poId", &Branch::poId},
        Column{"po", &Branch::po},
        Column{"soId", &Branch::soId},
        Column{"so", &Branch::so},
        Column{"shiftId", &Branch::shiftId},
        Column{"shift", &Branch::shift},
    };
    static std::vector<IndexSpec> indexes() { return {{{"name"}}, {{"id"}}}; }
};

template <>
struct RecordTable<Supplier> {
    static constexpr const char *name = "Supplier";
    static constexpr auto columns = std::tuple{
        Column{"id", &Supplier::id},
        Column{"name", &Supplier::name},
        Column{"address1", &Supplier::address1},
        Column{"address2", &Supplier::address2},
        Column{"address3", &Supplier::address3},
        Column{"address4", &Supplier::address4},
        Column{"person", &Supplier::person},
        Column{"telephone", &Supplier::telephone},
        Column{"fax", &Supplier::fax},
        Column{"email", &Supplier::email},
        Column{"remark", &Supplier::remark},
        Column{"lastUpdate", &Supplier::lastUpdate},
        Column{"employee", &Supplier::employee},
        Column{"version", &Supplier::version},
    };
    static std::vector<IndexSpec> indexes() { return {{{"id"}}, {{"name"}}}; }
};

template <>
struct RecordTable<Customer> {
    static constexpr const char *name = "Customer";
    static constexpr auto columns = std::tuple{
        Column{"id", &Customer::id},
        Column{"name", &Customer::name},
        Column{"address1", &Customer::address1},
        Column{"address2", &Customer::address2},
        Column{"address3", &Customer::address3},
        Column{"address4", &Customer::address4},
        Column{"person", &Customer::person},
        Column{"telephone", &Customer::telephone},
        Column{"fax", &Customer::fax},
        Column{"email", &Customer::email},
        Column{"remark", &Customer::remark},
        Column{"category", &Customer::category},
        Column{"lastUpdate", &Customer::lastUpdate},
        Column{"employee", &Customer::employee},
        Column{"version", &Customer::version},
    };
    static std::vector<IndexSpec> indexes() { return {{{"id"}}, {{"name"}}, {{"category"}}}; }
};

template <>
struct RecordTable<Employee> {
    static constexpr const char *name = "Employee";
    static constexpr auto columns = std::tuple{
        Column{"id", &Employee::id},
        Column{"name", &Employee::name},
        Column{"password", &Employee::password},
        Column{"permission", &Employee::permission},
        Column{"version", &Employee::version},
        Column{"remark", &Employee::remark},
        Column{"insertPermission", &Employee::insertPermission},
        Column{"updatePermission", &Employee::updatePermission},
        Column{"deletePermission", &Employee::deletePermission},
        Column{"email", &Employee::email},
        Column{"telephone", &Employee::telephone},
        Column{"branch", &Employee::branch},
        Column{"messageDate", &Employee::messageDate},
        Column{"hdsn", &Employee::hdsn},
    };
    // Indexed by id and by branch, both declared non-unique.
    static std::vector<IndexSpec> indexes() { return {{{"id"}}, {{"branch"}}}; }
};

template <>
struct RecordTable<EmpMsg> {
    static constexpr const char *name = "EmpMsg";
    static constexpr auto columns = std::tuple{
        Column{"transDate", &EmpMsg::transDate},
        Column{"from", &EmpMsg::from},
        Column{"to", &EmpMsg::to},
        Column{"message", &EmpMsg::message},
        Column{"version", &EmpMsg::version},
    };
    // Three non-unique indexes, one each on the date, the receiver and the sender.
    static std::vector<IndexSpec> indexes() { return {{{"transDate"}}, {{"to"}}, {{"from"}}}; }
};
