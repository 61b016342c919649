#pragma once
// One page of a listed table: how many records match, and the rows of the
// page in list order. The page is cut by the database (LIMIT/OFFSET over an
// ordered index, walked from the nearer end), so a deep page costs at most
// about what counting the matches does. A read transaction remembers, while
// the data stays as it was, the count and where its far pages began and
// ended: paging on, or asking for the same page again, neither counts nor
// walks again.
#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"
#include "common/protocol/wire_values.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class zelboDatabase;

struct ListSelection {
    std::string_view table;    // a table name of the program
    SqlQuery where;            // over the alias "t"; empty: every record
    std::string_view orderBy;  // the program's ordering over "t"
    // LEFT JOINs that the page's columns read, each on a unique key, so that
    // they never change which records match.
    SqlQuery joins = {};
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

// The statement that selects the oids of `rows` records from index `start`;
// with `columns` (a select list over "t" and the joins, whose values are
// bound first), those columns of the same records in the same order.
SqlQuery listPageQuery(const ListSelection &selection, std::int32_t start, std::int32_t rows,
                       const SqlQuery &columns = {});

// How to read one page: the total, and the statement of its rows unless the
// page is empty. A page in the back half is walked from the end of the list,
// so its rows come out last first.
struct ListPagePlan {
    std::int32_t total = 0;
    std::optional<SqlQuery> rows;
    bool lastFirst = false;
    // For a page far from both ends of its list: what the list's records
    // are remembered by, and the page's place (see rememberPageEnds).
    std::string listKey;
    std::int32_t start = 0;
};

// At most `pageSize` rows from index `start` (at least one when start is
// below the total; none for a negative start).
ListPagePlan planListPage(zelboDatabase &database, const ListSelection &selection, const SqlQuery &columns,
                          std::int32_t start, std::int32_t pageSize);

// Remembers, for the read's data, the oids of the first and the last of the
// `rows` records of a page that `plan` read, so that the same page again,
// and the next one, start from them instead of walking the list.
void rememberPageEnds(zelboDatabase &database, const ListPagePlan &plan, std::int32_t rows, std::int32_t firstOid,
                      std::int32_t lastOid);

// Turns round, in the reply, the rows that begin at `rowStarts` (each runs
// to the next one's start, the last to the end of the reply).
void reverseReplyRows(WWWconnection &connection, const std::vector<std::uint32_t> &rowStarts);

// Writes the total, then the page's rows in list order, each written into
// the reply by `putRow` from the statement positioned on it: the whole page
// in one statement, with no copy of a row's values.
template <class PutRow>
void putListRows(WWWconnection &connection, zelboDatabase &database, const ListSelection &selection,
                 const SqlQuery &columns, std::int32_t start, std::int32_t pageSize, PutRow putRow) {
    SqlQuery withOid = columns;
    withOid.sql += ", t.oid";  // after the row's own columns: where the page ends
    const ListPagePlan plan = planListPage(database, selection, withOid, start, pageSize);
    putInt32(connection, plan.total);
    if (!plan.rows) return;
    SqlStatement select(database, plan.rows->sql);
    select.bindValues(plan.rows->params);
    const int oidColumn = select.columnCount() - 1;
    std::vector<std::uint32_t> rowStarts;
    std::int32_t firstWalked = 0;
    std::int32_t lastWalked = 0;
    while (select.step()) {
        lastWalked = select.columnInt(oidColumn);
        if (rowStarts.empty()) firstWalked = lastWalked;
        rowStarts.push_back(connection.outputUsed);
        putRow(select);
    }
    if (plan.lastFirst) {
        reverseReplyRows(connection, rowStarts);
        std::swap(firstWalked, lastWalked);
    }
    rememberPageEnds(database, plan, static_cast<std::int32_t>(rowStarts.size()), firstWalked, lastWalked);
}

// The total, then the oids of the page.
ListPage selectListPage(zelboDatabase &database, const ListSelection &selection, std::int32_t start,
                        std::int32_t pageSize);
