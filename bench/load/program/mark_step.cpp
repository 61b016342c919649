// What marking a save costs: Insert PO as the client program sends it, a
// fresh save mark first (one more round trip and a look into the write
// journal), against the same order unmarked. Both journal the write; the
// mark adds its request and the row's mark. In turns, so that a drift of
// the machine touches both sides.
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/load_run.h"
#include "bench/load/harness/result_table.h"
#include "bench/load/harness/shop_requests.h"
#include "steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using std::chrono::milliseconds;

constexpr int rounds = 4;

LoadResult run(const std::string &address, const SessionScript &script, const RequestKind &kind, int sessions,
               milliseconds duration, unsigned seed) {
    return runOneKind(address, script, kind, sessions, duration, seed, "marks");
}

double rate(const LoadResult &result) { return result.perSecond(result.kinds.front()); }

}  // namespace

void runMarkStep(const BenchOptions &options) {
    const milliseconds slice(static_cast<std::int64_t>(options.seconds * 1000 / rounds));
    BenchServer server(options.dir);
    std::fprintf(stderr, "marks: generating the shop\n");
    const BenchShop shop = server.generate(ShopSize{10000, 5, 10000});
    server.start(6);
    const SessionScript logins = loginSessions(BenchServer::adminId(), server.adminPassword());
    const RequestKind plain = insertPurchaseOrderRequest(shop.targets, 10);
    const RequestKind marked = markedSave(plain);
    for (int sessions : {1, 6}) {
        std::fprintf(stderr, "marks: Insert PO, %d sessions\n", sessions);
        LoadResult plainTotal;
        LoadResult markedTotal;
        for (int round = 0; round < rounds; ++round) {
            const unsigned seed = static_cast<unsigned>(round + 1);
            // Each side goes first in every other round.
            if (round % 2 == 0) addRun(plainTotal, run(server.address(), logins, plain, sessions, slice, seed));
            addRun(markedTotal, run(server.address(), logins, marked, sessions, slice, seed));
            if (round % 2 == 1) addRun(plainTotal, run(server.address(), logins, plain, sessions, slice, seed));
        }
        for (const TableRow &row : kindRows("save marks", sessions, plainTotal)) printRow(stdout, row);
        for (const TableRow &row : kindRows("save marks", sessions, markedTotal)) printRow(stdout, row);
        const double ratio = rate(markedTotal) / std::max(rate(plainTotal), 1e-9);
        printRow(stdout, figureRow("Insert PO marked / unmarked, " + std::to_string(sessions) +
                                       (sessions == 1 ? " session" : " sessions"),
                                   fixed(ratio, 2) + " x", ">= 0.95", ratio >= 0.95));
    }
    server.stop();
}
