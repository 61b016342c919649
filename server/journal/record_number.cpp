/*
 * Finds the number users know a record by, matching the table name against two fixed lists of SQL.
 * Documents join their branch for its prefix and are formatted by documentNumber; master records
 * return their id column.
 */
#include "server/journal/record_number.h"

#include "common/db/sql_statement.h"
#include "server/postings/document_numbering.h"

#include <array>
#include <utility>

namespace {

// Fixed SQL per table: a table name from a request never reaches SQL.
constexpr std::array<std::pair<std::string_view, const char *>, 3> documentQueries{{
    {"PO", "SELECT b.po, d.id FROM PO d JOIN Branch b ON b.oid = d.branch WHERE d.oid = ?"},
    {"SO", "SELECT b.so, d.id FROM SO d JOIN Branch b ON b.oid = d.branch WHERE d.oid = ?"},
    {"Shift", "SELECT b.shift, d.id FROM Shift d JOIN Branch b ON b.oid = d.\"from\" WHERE d.oid = ?"},
}};

// A name found in neither list, or an oid without a row, gives an empty string.
constexpr std::array<std::pair<std::string_view, const char *>, 7> codeQueries{{
    {"Branch", "SELECT id FROM Branch WHERE oid = ?"},
    {"Customer", "SELECT id FROM Customer WHERE oid = ?"},
    {"CustomerCategory", "SELECT id FROM CustomerCategory WHERE oid = ?"},
    {"Employee", "SELECT id FROM Employee WHERE oid = ?"},
    {"Product", "SELECT id FROM Product WHERE oid = ?"},
    {"ProductCategory", "SELECT id FROM ProductCategory WHERE oid = ?"},
    {"Supplier", "SELECT id FROM Supplier WHERE oid = ?"},
}};

}  // namespace

std::string recordNumber(zelboDatabase &db, std::string_view table, std::int32_t oid) {
    // The first list holding the name answers and returns at once, so the second list is searched
    // only for names that are not documents.
    for (const auto &[name, sql] : documentQueries) {
        if (name != table) continue;
        SqlStatement find(db, sql);
        find.bind(1, oid);
        // A shift takes its prefix from the `shift` column of the branch in its `from` field.
        return find.step() ? documentNumber(find.columnTextView(0), find.columnInt(1)) : std::string();
    }
    for (const auto &[name, sql] : codeQueries) {
        if (name != table) continue;
        SqlStatement find(db, sql);
        find.bind(1, oid);
        return find.step() ? find.columnText(0) : std::string();
    }
    return {};
}
