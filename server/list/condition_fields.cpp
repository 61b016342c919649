#include "server/list/condition_fields.h"

namespace {

using K = FieldKind;

const std::vector<ConditionTable> &conditionTables() {
    static const std::vector<ConditionTable> tables = {
        {"Supplier", {{"id", K::text}, {"name", K::text}, {"person", K::text}, {"email", K::text}}},
        {"Customer",
         {{"id", K::text},
          {"name", K::text},
          {"person", K::text},
          {"email", K::text},
          {"category", K::reference, "CustomerCategory"}}},
        {"Product",
         {{"id", K::text},
          {"barcode", K::text},
          {"name", K::text},
          {"quantity", K::integer},
          {"category", K::reference, "ProductCategory"}}},
        {"Employee", {{"id", K::text}, {"name", K::text}, {"branch", K::reference, "Branch"}}},
        {"PO",
         {{"id", K::integer},
          {"branch", K::reference, "Branch"},
          {"supplier", K::reference, "Supplier"},
          {"remark", K::text},
          {"remark2", K::text},
          {"cancel", K::flag}}},
        {"SO",
         {{"id", K::integer},
          {"branch", K::reference, "Branch"},
          {"customer", K::reference, "Customer"},
          {"remark", K::text},
          {"cancel", K::flag}}},
        {"Shift",
         {{"id", K::integer},
          {"from", K::reference, "Branch"},
          {"to", K::reference, "Branch"},
          {"cancel", K::flag}}},
        {"Stock",
         {{"branch", K::reference, "Branch"},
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
