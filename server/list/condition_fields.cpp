#include "server/list/condition_fields.h"

namespace {

using K = FieldKind;

// The record's own oid: oids only grow, so a client that must see every
// record stored after one it noted asks for those above it, whatever their
// dates, and can cut a selection into oid ranges that other tills' changes
// never shift.
constexpr ConditionField oidField{"oid", K::integer};

const std::vector<ConditionTable> &conditionTables() {
    static const std::vector<ConditionTable> tables = {
        {"Supplier", {oidField, {"id", K::text}, {"name", K::text}, {"person", K::text}, {"email", K::text}}},
        {"Customer",
         {oidField,
          {"id", K::text},
          {"name", K::text},
          {"person", K::text},
          {"email", K::text},
          {"category", K::reference, "CustomerCategory"}}},
        {"Product",
         {oidField,
          {"id", K::text},
          {"barcode", K::text},
          {"name", K::text},
          {"quantity", K::integer},
          {"category", K::reference, "ProductCategory"}}},
        {"Employee", {{"id", K::text}, {"name", K::text}, {"branch", K::reference, "Branch"}}},
        {"PO",
         {oidField,
          {"id", K::integer},
          {"branch", K::reference, "Branch"},
          {"supplier", K::reference, "Supplier"},
          {"remark", K::text},
          {"remark2", K::text},
          {"cancel", K::flag}}},
        {"SO",
         {oidField,
          {"id", K::integer},
          {"branch", K::reference, "Branch"},
          {"customer", K::reference, "Customer"},
          {"remark", K::text},
          {"cancel", K::flag}}},
        {"Shift",
         {oidField,
          {"id", K::integer},
          {"from", K::reference, "Branch"},
          {"to", K::reference, "Branch"},
          {"cancel", K::flag}}},
        {"Stock",
         {oidField,
          {"branch", K::reference, "Branch"},
          {"product", K::reference, "Product"},
          {"quantity", K::integer},
          {"cancel", K::flag}}},
        {"EmpMsg",
         {{"message", K::text}, {"from", K::reference, "Employee"}, {"to", K::reference, "Employee"}}},
        // Reached only through references.
        // A branch's purchase and sales prefixes: a number typed as the lists show it.
        {"Branch", {{"id", K::text}, {"name", K::text}, {"po", K::text}, {"so", K::text}}},
        {"ProductCategory", {{"id", K::text}, {"name", K::text}}},
        {"CustomerCategory", {{"id", K::text}, {"name", K::text}}},
    };
    return tables;
}

}  // namespace

const ConditionTable *findConditionTable(std::string_view table) {
    for (const ConditionTable &entry : conditionTables())
        if (entry.name == table) return &entry;
    return nullptr;
}

const ConditionField *findConditionField(const ConditionTable &table, std::string_view name) {
    for (const ConditionField &field : table.fields)
        if (field.name == name) return &field;
    return nullptr;
}
