#pragma once
// The fields a search condition may name, per table: what the client list
// windows filter on, the texts their rows show, and every table's own `oid`,
// which the client's look-ups ask by (the records stored after one it noted,
// a selection cut into oid ranges). Anything else (a password, a machine
// number) stays out of reach of a client's condition.
#include <string_view>
#include <vector>

enum class FieldKind {
    text,       // compared with quoted texts; `like` allowed
    integer,    // compared with integers, ordering operators allowed
    flag,       // compared with true / false
    reference,  // an oid of `target`: compared with an integer or null,
                // or followed with "." to a field of the target's record
};

struct ConditionField {
    std::string_view name;  // as the client writes it and as the column is called
    FieldKind kind;
    std::string_view target = {};  // table of a reference
};

struct ConditionTable {
    std::string_view name;
    std::vector<ConditionField> fields;
};

// The whitelist of a table, or nullptr for a table no condition may name.
const ConditionTable *findConditionTable(std::string_view table);

// The field of that name, or nullptr.
const ConditionField *findConditionField(const ConditionTable &table, std::string_view name);
