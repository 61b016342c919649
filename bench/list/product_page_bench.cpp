// Server work of one List "Product" page, without the network: the request
// body is read from memory and the reply built in memory, inside the same
// read transaction the handler runs in. Prints microseconds per page, and
// what the read transaction alone costs of it.
//
//   bench_product_page [products]        (default 10000, 5 branches)
#include "bench/datagen/scratch_database.h"
#include "bench/datagen/shop_generator.h"
#include "common/db/schema_registry.h"
#include "common/protocol/wire_values.h"
#include "common/protocol/www_connection.h"
#include "common/records/record_schema.h"
#include "server/list/list_indexes.h"
#include "server/list/list_tables.h"

#include <cstdlib>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int pagesPerRun = 2000;

// The body a client sends after the table name.
void requestBody(WWWconnection &connection, std::int32_t branch, std::int32_t start) {
    connection.reset();
    putString(connection, "Product");
    putInt32(connection, branch);
    putString(connection, "");
    putInt32(connection, start);
    connection.input = std::make_unique<char[]>(connection.outputUsed);
    std::memcpy(connection.input.get(), connection.output.get(), connection.outputUsed);
    connection.inputCapacity = connection.inputLength = connection.outputUsed;
}

// Median over a few runs of the time of one page, in microseconds.
double timePage(zelboDatabase &database, std::int32_t branch, std::int32_t start) {
    WWWconnection connection;
    requestBody(connection, branch, start);
    std::vector<double> runs;
    for (int run = 0; run < 8; ++run) {
        const auto began = std::chrono::steady_clock::now();
        for (int page = 0; page < pagesPerRun; ++page) {
            connection.reset();
            getString(connection);  // the table name, as the handler reads it
            database.beginRead();
            listProducts(connection, database);
            database.commit();
        }
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - began;
        if (run > 0) runs.push_back(spent.count() / pagesPerRun);  // the first warms the caches
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Median over a few runs of a read transaction alone (begin and end), the
// part of every page that does not depend on the list, in microseconds.
double timeReadTransaction(zelboDatabase &database) {
    std::vector<double> runs;
    for (int run = 0; run < 8; ++run) {
        const auto began = std::chrono::steady_clock::now();
        for (int page = 0; page < pagesPerRun; ++page) {
            database.beginRead();
            database.commit();
        }
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - began;
        if (run > 0) runs.push_back(spent.count() / pagesPerRun);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
    const int products = argc > 1 ? std::max(100, std::atoi(argv[1])) : 10000;
    registerSchemaInstaller(&installRecordSchema);
    registerSchemaInstaller(&ensureListIndexes);
    ScratchDatabase scratch("products");
    if (!scratch.open()) return 1;
    zelboDatabase &database = scratch.database();
    const ShopKeys keys = generateShop(database, ShopSize{products, 5, 0});
    database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    std::printf("%d products, 25 rows a page, microseconds per page\n", products);
    for (std::int32_t branch : {keys.firstBranch, 0}) {
        std::printf("branch %-6d", branch);
        for (std::int32_t start : {0, products / 2, products - 25})
            std::printf("  start %6d: %7.1f", start, timePage(database, branch, start));
        std::printf("\n");
    }
    std::printf("of which the read transaction alone: %.1f\n", timeReadTransaction(database));
    return 0;
}
