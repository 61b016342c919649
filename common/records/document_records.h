/*
 * Declares the documents PO, SO and Shift with their item lines, and the single Stock movement, as
 * plain structs. For each struct, a RecordTable specialization gives its table name, its columns
 * mapped to members by pointer, the child lines it stores under a parent link, and its indexes.
 * Each header owns its lines as a vector that the table layer saves through ChildRows rather than
 * as a column. The defaulted == compares every member, so two documents are equal only when their
 * lines match in the same order as well.
 */
#pragma once
// Stock documents. They are cancelled, never removed; their lines have no
// oid and keep their entry order.
#include "common/core/date_time.h"
#include "common/records/record_table.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of a PO, held in PO::pItems. It has no oid or parent member of its own.
struct PItem {
    float price = 0;
    std::int32_t quantity = 0;
    std::int32_t product = 0;  // Product

    bool operator==(const PItem &) const = default;
};

struct PO {
    std::int32_t id = 0;  // number in the receiving branch's series
    dbDateTime transDate = unsetDate;
    std::int32_t supplier = 0;  // Supplier
    // Saved as PItem rows under the "po" link named in RecordTable<PO>::children, not as a column
    // of PO.
    std::vector<PItem> pItems;
    std::int32_t employee = 0;  // Employee who entered or cancelled it
    std::int32_t branch = 0;    // Branch receiving the goods
    // Not in RecordTable<PO>::columns, unlike the other header fields.
    std::int32_t oid = 0;
    bool cancel = false;
    std::string remark;   // supplier's delivery-note number
    dbDateTime payDate = unsetDate;
    std::string remark2;

    bool operator==(const PO &) const = default;
};

struct SItem {
    std::int32_t quantity = 0;
    std::int32_t product = 0;  // Product
    double cost = 0;           // averageCost when posted

    bool operator==(const SItem &) const = default;
};

struct SO {
    std::int32_t id = 0;
    dbDateTime transDate = unsetDate;
    std::int32_t customer = 0;  // Customer; 0 = walk-in sale
    std::vector<SItem> items;
    std::int32_t employee = 0;
    std::int32_t branch = 0;
    std::int32_t oid = 0;
    bool cancel = false;
    std::string remark;

    bool operator==(const SO &) const = default;
};

struct ShItem {
    std::int32_t quantity = 0;
    std::int32_t product = 0;  // Product

    bool operator==(const ShItem &) const = default;
};

struct Shift {
    std::int32_t id = 0;  // number in the sending branch's series
    dbDateTime transDate = unsetDate;
    std::vector<ShItem> items;
    std::int32_t employee = 0;
    std::int32_t from = 0;  // Branch the goods leave
    std::int32_t to = 0;    // Branch receiving them
    std::int32_t oid = 0;
    bool cancel = false;

    bool operator==(const Shift &) const = default;
};

struct Stock {
    dbDateTime transDate = unsetDate;
    std::int32_t product = 0;
    std::int32_t employee = 0;
    std::int32_t branch = 0;
    double cost = 0;
    std::int32_t oid = 0;
    std::int32_t quantity = 0;  // signed change
    bool cancel = false;

    bool operator==(const Stock &) const = default;
};

template <>
struct RecordTable<PItem> {
    static constexpr const char *name = "PItem";
    static constexpr auto columns = std::tuple{
        Column{"price", &PItem::price},
        Column{"quantity", &PItem::quantity},
        Column{"product", &PItem::product},
    };
    // "po" and "position" are not members of PItem. "po" is the link name RecordTable<PO> gives
    // its child rows, and together with position it indexes a document's lines in entry order. The
    // product index finds every line of one product.
    static std::vector<IndexSpec> indexes() { return {{{"po", "position"}}, {{"product"}}}; }
};

template <>
struct RecordTable<PO> {
    static constexpr const char *name = "PO";
    // Each column names its member by pointer, so this list need not follow the struct's order;
    // for example, transDate comes before id here.
    static constexpr auto columns = std::tuple{
        Column{"transDate", &PO::transDate},
        Column{"id", &PO::id},
        Column{"supplier", &PO::supplier},
        Column{"employee", &PO::employee},
        Column{"branch", &PO::branch},
        Column{"cancel", &PO::cancel},
        Column{"remark", &PO::remark},
        Column{"payDate", &PO::payDate},
        Column{"remark2", &PO::remark2},
    };
    static constexpr auto children = std::tuple{ChildRows{"po", &PO::pItems}};
    static std::vector<IndexSpec> indexes() {
        // The branch-and-id index looks up a document by its number in a branch's series, and the
        // branch-and-transDate index lists one branch's documents by date.
        return {{{"transDate"}}, {{"branch", "transDate"}}, {{"supplier"}}, {{"branch", "id"}}};
    }
};

template <>
struct RecordTable<SItem> {
    static constexpr const char *name = "SItem";
    static constexpr auto columns = std::tuple{
        Column{"quantity", &SItem::quantity},
        Column{"product", &SItem::product},
        Column{"cost", &SItem::cost},
    };
    // Same layout as PItem's: the "so" link from RecordTable<SO>::children with position, plus
    // product.
    static std::vector<IndexSpec> indexes() { return {{{"so", "position"}}, {{"product"}}}; }
};

template <>
struct RecordTable<SO> {
    static constexpr const char *name = "SO";
    static constexpr auto columns = std::tuple{
        Column{"transDate", &SO::transDate},
        Column{"id", &SO::id},
        Column{"customer", &SO::customer},
        Column{"employee", &SO::employee},
        Column{"branch", &SO::branch},
        Column{"cancel", &SO::cancel},
        Column{"remark", &SO::remark},
    };
    static constexpr auto children = std::tuple{ChildRows{"so", &SO::items}};
    static std::vector<IndexSpec> indexes() {
        return {{{"transDate"}}, {{"branch", "transDate"}}, {{"customer"}}, {{"branch", "id"}}};
    }
};

template <>
struct RecordTable<ShItem> {
    static constexpr const char *name = "ShItem";
    static constexpr auto columns = std::tuple{
        Column{"quantity", &ShItem::quantity},
        Column{"product", &ShItem::product},
    };
    static std::vector<IndexSpec> indexes() { return {{{"shift", "position"}}, {{"product"}}}; }
};

template <>
struct RecordTable<Shift> {
    static constexpr const char *name = "Shift";
    static constexpr auto columns = std::tuple{
        Column{"transDate", &Shift::transDate},
        Column{"id", &Shift::id},
        Column{"employee", &Shift::employee},
        Column{"from", &Shift::from},
        Column{"to", &Shift::to},
        Column{"cancel", &Shift::cancel},
    };
    static constexpr auto children = std::tuple{ChildRows{"shift", &Shift::items}};
    static std::vector<IndexSpec> indexes() {
        // Both ends of a shift get a date index, but the number lookup pairs id with `from`, since
        // id counts in the sending branch's series.
        return {{{"transDate"}}, {{"from", "transDate"}}, {{"to", "transDate"}}, {{"from", "id"}}};
    }
};

template <>
struct RecordTable<Stock> {
    static constexpr const char *name = "Stock";
    static constexpr auto columns = std::tuple{
        Column{"transDate", &Stock::transDate},
        Column{"product", &Stock::product},
        Column{"cost", &Stock::cost},
        Column{"employee", &Stock::employee},
        Column{"branch", &Stock::branch},
        Column{"quantity", &Stock::quantity},
        Column{"cancel", &Stock::cancel},
    };
    // Stock has no id, so unlike the documents it has no branch-and-number index.
    static std::vector<IndexSpec> indexes() { return {{{"transDate"}}, {{"branch", "transDate"}}, {{"product"}}}; }
};
