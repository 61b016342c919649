// Times one List page at the start, the middle and the end of large tables,
// to show that a deep page costs about what the first one does.
//
//   bench_list_paging [records]        (default 200000)
#include "bench/datagen/scratch_database.h"
#include "common/core/date_time.h"
#include "common/db/schema_registry.h"
#include "common/db/sql_statement.h"
#include "common/db/zelbo_database.h"
#include "common/records/record_schema.h"
#include "server/list/condition_sql.h"
#include "server/list/list_indexes.h"
#include "server/list/list_paging.h"

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Rows per page; also used to place the start of the last page.
constexpr int pageSize = 25;
// Date of the first order; each following order is 60 seconds later.
constexpr dbDateTime firstDay = 1700000000;

// Writes suppliers with oids 1..records and orders with oids records+1..2·records, all in one
// exclusive transaction. Every order is at branch 1, and every third one (i % 3 == 0) is
// cancelled, which leaves about two thirds for the filtered report.
void fill(zelboDatabase &database, int records) {
    database.beginExclusive();
    SqlStatement supplier(database, "INSERT INTO Supplier (oid, id, name) VALUES (?, ?, ?)");
    SqlStatement po(database, "INSERT INTO PO (oid, id, transDate, branch, cancel) VALUES (?, ?, ?, 1, ?)");
    char name[16];
    for (int i = 0; i < records; ++i) {
        // Names out of insertion order, so the name order is not the oid order.
        std::snprintf(name, sizeof name, "N%07d", (i * 7919) % records);
        supplier.bindAll(i + 1, name, name).run();
        supplier.reset();
        po.bindAll(records + i + 1, i, firstDay + i * 60, i % 3 == 0).run();
        po.reset();
    }
    database.commit();
}

// Median time of a few runs, in milliseconds.
double timePage(zelboDatabase &database, const ListSelection &selection, int start) {
    std::vector<double> runs;
    // Five runs, each in its own transaction as a request would be; after sorting, runs[2] is the
    // median.
    for (int run = 0; run < 5; ++run) {
        const auto began = std::chrono::steady_clock::now();
        database.beginExclusive();
        const ListPage page = selectListPage(database, selection, start, pageSize);
        database.commit();
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
        if (page.total == 0) std::fprintf(stderr, "empty selection\n");
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Times the first page, the middle page and the last page. total only places those starts; e.g.
// 200000 gives 0, 100000 and 199975.
void report(zelboDatabase &database, const char *label, const ListSelection &selection, int total) {
    std::printf("%-34s", label);
    for (int start : {0, total / 2, std::max(0, total - pageSize)})
        std::printf("  start %7d: %8.2f ms", start, timePage(database, selection, start));
    std::printf("\n");
}

}  // namespace

int main(int argc, char **argv) {
    // At least 100 records, also when the argument is not a number, since atoi then gives 0.
    const int records = argc > 1 ? std::max(100, std::atoi(argv[1])) : 200000;
    // The installers are registered before open, so the schema and list indexes exist in the
    // scratch database.
    registerSchemaInstaller(&installRecordSchema);
    registerSchemaInstaller(&ensureListIndexes);
    ScratchDatabase scratch("list");
    if (!scratch.open()) return 1;
    zelboDatabase &database = scratch.database();
    fill(database, records);
    std::printf("%d suppliers and %d purchase orders, %d rows a page\n", records, records, pageSize);
    report(database, "Supplier, no condition", {"Supplier", {}, byName}, records);
    report(database, "Supplier, name like '%12%'",
           {"Supplier", translateCondition("Supplier", "name like '%12%'", ConditionForm::standalone), byName},
           records / 10);
    SqlQuery range;
    // The range covers every order; the last one is at firstDay + (records - 1) × 60.
    range.append("t.\"transDate\" BETWEEN ?", std::int64_t{firstDay})
        .append(" AND ?", std::int64_t{firstDay + records * 60});
    report(database, "PO, whole date range", {"PO", range, newestFirst}, records);
    SqlQuery filtered = range;
    // The continuation form takes the leading and, so it appends to the date range.
    appendCondition(filtered, translateCondition("PO", "and branch=1 and cancel=false", ConditionForm::continuation));
    report(database, "PO, branch=1 and cancel=false", {"PO", filtered, newestFirst}, records * 2 / 3);
    return 0;
}
