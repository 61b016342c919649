/*
 * Measures the in-process server's request rate for six request kinds, each alone on one session
 * and set against an echo server that carries bodies of the same sizes; purchase-order inserts are
 * also set against the storage engine writing straight into the database file. It then runs a
 * weighted mix on one and on poolSize sessions, and 32 sessions on that pool, printing table rows
 * followed by pass/fail figure rows. Each run goes through runAgainst, and rounds are summed with
 * addRun. The summary figures index `alone` by the kinds' list order, so they are only reached
 * when --only is not given.
 */
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/echo_server.h"
#include "bench/load/harness/engine_run.h"
#include "bench/load/harness/result_table.h"
#include "bench/load/harness/shop_requests.h"
#include "steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

using std::chrono::milliseconds;

// Used both as the server's start argument and as the cut-off for logging in before the timed part
// of a run.
constexpr int poolSize = 6;       // the server's first-run number of sessions
constexpr int linesPerOrder = 10;
// The run length is split into this many slices; e.g. 8 seconds gives four 2000 ms slices, each
// one run on the server and then on the echo server.
constexpr int rounds = 4;  // turns of the server and its baseline
// Every timed run also stops after this many requests per session.
constexpr std::int64_t countLimit = 1'000'000;

// Converts the floating-point seconds option to whole milliseconds, truncating; e.g. 2.5 gives
// 2500 ms.
milliseconds lengthOf(const BenchOptions &options) {
    return milliseconds(static_cast<std::int64_t>(options.seconds * 1000));
}

void progress(const char *what) {
    std::fprintf(stderr, "load: %s\n", what);
}

void printRows(const std::vector<TableRow> &rows) {
    for (const TableRow &row : rows) printRow(stdout, row);
}

// loginBeforeStart is set only when the session count fits the pool (at most poolSize), so it is
// set for the 1- and 6-session runs and left unset for the 32-session crowd. Loss reasons go to
// stderr only; the caller reads sessionsLost from the result.
LoadResult runAgainst(const std::string &address, const SessionScript &script, std::vector<WeightedKind> mix,
                      int sessions, milliseconds duration, std::int64_t perSession) {
    LoadPlan plan;
    plan.loginBeforeStart = sessions <= poolSize;
    plan.address = address;
    plan.sessions = sessions;
    plan.mix = std::move(mix);
    plan.duration = duration;
    plan.requestsPerSession = perSession;
    LoadResult result = runLoad(plan, script);
    for (const std::string &reason : result.lossReasons) std::fprintf(stderr, "load: session lost: %s\n", reason.c_str());
    return result;
}

// The per-second rate of the result's first kind, which is the only kind in the single-kind runs
// this is used on.
double rate(const LoadResult &result) { return result.perSecond(result.kinds.front()); }

// The summed server and echo results for one request kind across all rounds.
struct AloneAndEcho {
    LoadResult server;
    LoadResult echo;
};

}  // namespace

void runLoadStep(const BenchOptions &options) {
    // Products, branches and lines: the full shop is ten times the default one in each count
    // except branches.
    const ShopSize size = options.full ? ShopSize{100000, 20, 1000000} : ShopSize{10000, 5, 100000};
    const milliseconds length = lengthOf(options);

    BenchServer server(options.dir);
    progress("generating the shop");
    const BenchShop shop = server.generate(size);
    const ShopTargets &targets = shop.targets;
    const auto productCount = static_cast<std::int32_t>(targets.products.size());

    server.start(poolSize);
    const SessionScript logins = loginSessions(BenchServer::adminId(), server.adminPassword());
    const RequestKind getProduct = getProductRequest(targets);
    const RequestKind firstPage = listProductRequest("List Product page 0", targets.branch, 0);
    // Starts 25 products before the end, clamped to 0; e.g. 10000 products start at 9975, and 20
    // products start at 0.
    const RequestKind deepPage =
        listProductRequest("List Product deep page", targets.branch, std::max(0, productCount - 25));
    const RequestKind insertPO = insertPurchaseOrderRequest(targets, linesPerOrder);
    const RequestKind insertSO = insertSalesOrderRequest(targets, linesPerOrder);
    const RequestKind poll = messagePollRequest();

    // Each kind alone on one session, then an echo of the same sizes, and
    // purchase orders also straight into the database; in turns, so that a
    // drift of the machine (disk flushes, CPU placement) touches both sides.
    EchoServer echoServer;
    std::string error;
    // The echo server must be up before any kind is measured; a failure ends the step with its
    // error text.
    if (!echoServer.start(error)) throw std::runtime_error("echo server: " + error);
    std::vector<AloneAndEcho> alone;
    LoadResult engine;
    const milliseconds slice = length / rounds;
    for (const RequestKind &kind : {getProduct, firstPage, deepPage, insertPO, insertSO, poll}) {
        // The --only filter is an exact match on the kind's name; non-matching kinds are skipped
        // entirely.
        if (!options.only.empty() && kind.name != options.only) continue;
        progress(kind.name.c_str());
        AloneAndEcho pair;
        for (int round = 0; round < rounds; ++round) {
            // The server run is added first, so `measured` holds the request and reply body sizes
            // of the summed server result, and the echo run that follows copies those sizes.
            addRun(pair.server, runAgainst(server.address(), logins, {{kind, 1}}, 1, slice, countLimit));
            const KindResult &measured = pair.server.kinds.front();
            addRun(pair.echo,
                   runAgainst(echoServer.address(), echoSessions(),
                              {{echoKind(kind.name + " (echo)", measured.requestBody, measured.replyBody), 1}}, 1,
                              slice, countLimit));
            // The engine's own connection stores into the same file while
            // the server sits idle.
            if (kind.name == insertPO.name)
                addRun(engine, runEngineBaseline(server.databasePath(), targets, slice, countLimit,
                                                 11 + static_cast<unsigned>(round), linesPerOrder));
        }
        // Rows are printed once per kind after all rounds, using the summed results.
        printRows(kindRows("server, one kind", 1, pair.server));
        printRows(kindRows("echo baseline", 1, pair.echo));
        if (kind.name == insertPO.name) printRows(kindRows("engine baseline", 1, engine));
        alone.push_back(std::move(pair));
    }
    echoServer.stop();
    // With --only the step ends here without the mix and ratio checks, and it throws when no kind
    // had that name.
    if (!options.only.empty()) {
        if (alone.empty()) throw std::runtime_error("no request kind is named " + options.only);
        return;
    }

    // The mix a shop's clients make: mostly polls and look-ups, some orders.
    const std::vector<WeightedKind> mix = {{poll, 3}, {getProduct, 3}, {firstPage, 2},
                                           {deepPage, 1}, {insertPO, 1}, {insertSO, 1}};
    // Index 0 holds the one-session rate and index 1 the poolSize rate; seconds are floored at
    // 1e-9 so an empty run cannot divide by zero.
    std::vector<double> mixRates;  // requests per second, all kinds together
    for (int sessions : {1, poolSize}) {
        progress((std::to_string(sessions) + " sessions").c_str());
        const LoadResult result = runAgainst(server.address(), logins, mix, sessions, length, countLimit);
        printRows(kindRows("server, mix", sessions, result));
        mixRates.push_back(static_cast<double>(result.requests()) / std::max(result.seconds, 1e-9));
    }
    // More sessions than the pool: the extra ones wait for a free session
    // (their connections queue), so each runs a fixed count and logs out.
    progress("32 sessions on a pool of 6");
    const int crowd = 32;
    // The crowd's expected total is crowd times perSession; e.g. 32 × 100 = 3200 requests without
    // --full.
    const std::int64_t perSession = options.full ? 400 : 100;
    // Each session runs a fixed count, and the five-minute duration only caps a run that stalls.
    const LoadResult crowded =
        runAgainst(server.address(), logins, mix, crowd, std::chrono::minutes(5), perSession);
    printRows(kindRows("server, mix", crowd, crowded));
    server.stop();

    // alone[3] is Insert PO because the kind list runs getProduct, firstPage, deepPage, insertPO;
    // the check passes at 0.70 of the engine's rate or more.
    const double poRatio = rate(alone[3].server) / std::max(rate(engine), 1e-9);
    printRow(stdout, figureRow("Insert PO, server / engine (1 session)", fixed(poRatio, 2) + " x", ">= 0.70",
                               poRatio >= 0.7));
    // Only the three read kinds are compared with the echo baseline, and each must reach half of
    // the echo's rate.
    for (std::size_t i : {0u, 1u, 2u}) {
        const double ratio = rate(alone[i].server) / std::max(rate(alone[i].echo), 1e-9);
        printRow(stdout, figureRow(alone[i].server.kinds.front().name + ", server / echo", fixed(ratio, 2) + " x",
                                   ">= 0.50", ratio >= 0.5));
    }
    // Passes only when six sessions together complete more requests per second than one session.
    const double mixGain = mixRates[1] / std::max(mixRates[0], 1e-9);
    printRow(stdout, figureRow("mix, 6 sessions / 1 session (all requests)", fixed(mixGain, 2) + " x", "> 1.00",
                               mixGain > 1.0));
    // True only with no failed requests, no lost sessions and exactly crowd × perSession requests
    // counted.
    const bool crowdWhole = crowded.failures() == 0 && crowded.sessionsLost == 0 &&
                            crowded.requests() == static_cast<std::uint64_t>(crowd * perSession);
    printRow(stdout, figureRow("32 sessions on a pool of 6",
                               std::to_string(crowded.failures()) + " failed, " +
                                   std::to_string(crowded.sessionsLost) + " sessions lost, " +
                                   std::to_string(crowded.requests()) + " of " +
                                   std::to_string(crowd * perSession) + " sent in " + fixed(crowded.seconds, 1) + " s",
                               "none failed or lost", crowdWhole));
}
