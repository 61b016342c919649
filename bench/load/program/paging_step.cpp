/*
 * Checks that listing purchase orders costs about the same wherever the page starts. It generates
 * a shop with one line per document, then on one session times up to pagesPerStart pages from the
 * start, the middle and the last 25 purchase orders. Each later start's median latency is divided
 * by page 0's median, and a ratio of 2.00 or less passes.
 */
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/result_table.h"
#include "bench/load/harness/shop_requests.h"
#include "steps.h"

#include <chrono>
#include <cstdio>

namespace {

// Enough pages for stable medians without holding the run up for long.
constexpr std::int64_t pagesPerStart = 200;

// Each run stops after pagesPerStart requests or when `limit` runs out, whichever comes first.
LoadResult timePages(const std::string &address, const SessionScript &logins, const RequestKind &kind,
                     std::chrono::milliseconds limit) {
    LoadPlan plan;
    plan.address = address;
    plan.mix = {{kind, 1}};
    plan.duration = limit;
    plan.requestsPerSession = pagesPerStart;
    return runLoad(plan, logins);
}

}  // namespace

void runPagingStep(const BenchOptions &options) {
    // One line per document, so that the shop holds many documents: about
    // 40% of them are purchase orders.
    ShopSize size{10000, 5, options.full ? 2'500'000 : 250'000, 1};
    BenchServer server(options.dir);
    std::fprintf(stderr, "paging: generating %d documents\n", size.lines);
    const BenchShop shop = server.generate(size);
    server.start(1);
    const SessionScript logins = loginSessions(BenchServer::adminId(), server.adminPassword());

    // Pages from the start, the middle and the end of the whole year.
    const std::int32_t total = shop.purchaseOrders;
    const std::string section = "paging, " + std::to_string(total) + " purchase orders";
    std::vector<LoadResult> results;
    for (const auto &[name, start] : {std::pair<const char *, std::int32_t>{"List PO page 0", 0},
                                      {"List PO middle page", total / 2},
                                      {"List PO last page", std::max(0, total - 25)}}) {
        std::fprintf(stderr, "paging: %s\n", name);
        results.push_back(timePages(server.address(), logins,
                                    listPurchaseOrdersRequest(name, shopYearStart, shopYearEnd, start),
                                    std::chrono::milliseconds(static_cast<std::int64_t>(options.seconds * 1000))));
        for (const TableRow &row : kindRows(section, 1, results.back())) printRow(stdout, row);
    }
    server.stop();

    // Page 0's median is the divisor, floored at 1e-9 so a zero median cannot divide by zero.
    const double first = results[0].kinds.front().latency.percentile(50);
    for (std::size_t i : {1u, 2u}) {
        const double ratio = results[i].kinds.front().latency.percentile(50) / std::max(first, 1e-9);
        printRow(stdout, figureRow(results[i].kinds.front().name + " / page 0 (p50, " + std::to_string(total) +
                                       " purchase orders)",
                                   fixed(ratio, 2) + " x", "<= 2.00", ratio <= 2.0));
    }
}
