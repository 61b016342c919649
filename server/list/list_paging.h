#pragma once
// One page of a listed table: how many records match, and the oids of the
// page in list order. The page is cut by the database (LIMIT/OFFSET over an
// ordered index, walked from the nearer end), so a deep page costs at most
// about what counting the matches does.
#include "common/db/sql_value.h"

#include <cstdint>
#include <string_view>
#include <vector>

class zelboDatabase;

struct ListSelection {
    std::string_view table;    // a table name of the program
    SqlQuery where;            // over the alias "t"; empty: every record
    std::string_view orderBy;  // the program's ordering over "t"
};

struct ListPage {
    std::int32_t total = 0;
    std::vector<std::int32_t> oids;
};

// Orderings of the lists: masters by name in Big5 order, documents and
// messages newest first. Both end with the oid, so pages never overlap.
constexpr std::string_view byName = "t.\"name\" COLLATE BIG5, t.oid";
constexpr std::string_view newestFirst = "t.\"transDate\" DESC, t.oid DESC";

// Appends " AND " and the fragment (nothing for an empty fragment); the first
// fragment is taken as it is.
void appendCondition(SqlQuery &where, const SqlQuery &fragment);

// The statement that selects the oids of `rows` records from index `start`.
SqlQuery listPageQuery(const ListSelection &selection, std::int32_t start, std::int32_t rows);

// The total, then at most `pageSize` oids from index `start` (at least one
// when start is below the total; none for a negative start).
ListPage selectListPage(zelboDatabase &database, const ListSelection &selection, std::int32_t start,
                        std::int32_t pageSize);
