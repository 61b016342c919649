/*
 * Compares Insert PO throughput of the in-process server with an external peer command whose
 * pgbench "tps" line is parsed, at 1 and at 6 sessions or clients. Each round runs the server and
 * then the peer for the same whole number of seconds, first with one session and then with six, so
 * that machine drift touches both sides. Server results are summed with addRun, and the peer's
 * transactions are summed as tps times seconds. After the rounds it prints both sides' rows and
 * the ratio checks, plus two reference rows without a verdict: the peer's own scaling, and the log
 * frames and syncs counted per order.
 */
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/result_table.h"
#include "bench/load/harness/shop_requests.h"
#include "common/db/zelbo_database.h"
#include "server/core/server_globals.h"
#include "tests/db_support/database_counts.h"
#include "steps.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int rounds = 3;  // turns of the server and its peer, one after the other
constexpr int linesPerOrder = 10;

void progress(const std::string &what) { std::fprintf(stderr, "peers: %s\n", what.c_str()); }

// The peer's command with "{clients}" and "{seconds}" filled in.
std::string peerCommand(std::string command, int clients, int seconds) {
    // Every occurrence of each mark is replaced, searching again from the start after each
    // replacement; e.g. "-c {clients} -T {seconds}" with 6 and 10 becomes "-c 6 -T 10".
    for (const auto &[mark, value] : {std::pair<std::string, int>{"{clients}", clients}, {"{seconds}", seconds}})
        for (std::size_t at = command.find(mark); at != std::string::npos; at = command.find(mark))
            command.replace(at, mark.size(), std::to_string(value));
    return command;
}

// Runs the peer and reads its transactions per second from pgbench's
// "tps = N" line.
double runPeer(const std::string &command) {
    // stderr is merged into the pipe, so a failure's message is included in the collected output.
    std::FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run the peer: " + command);
    double tps = -1;
    std::string output;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        output += line;
        double value = 0;
        // Only the first "tps = " line counts; if none appears, tps stays -1.
        if (std::sscanf(line, "tps = %lf", &value) == 1 && tps < 0) tps = value;
    }
    const int status = ::pclose(pipe);
    // A nonzero exit status or a missing tps line throws, with the peer's whole output in the
    // message.
    if (status != 0 || tps < 0) throw std::runtime_error("the peer failed: " + command + "\n" + output);
    return tps;
}

// peerTransactions sums tps × seconds over rounds, so peerRate is the time-weighted mean tps.
struct Turns {
    LoadResult quillo;
    double peerTransactions = 0;
    double peerSeconds = 0;
    double peerRate() const { return peerTransactions / std::max(peerSeconds, 1e-9); }
};

}  // namespace

void runPeersStep(const BenchOptions &options) {
    if (options.peer.empty()) throw std::runtime_error("peers: no --peer command given");
    // Rounds to the nearest whole second, at least 1; e.g. 2.4 gives 2 and 0.3 gives 1. The peer
    // command only takes whole seconds, and the server run uses the same value.
    const int seconds = std::max(1, static_cast<int>(options.seconds + 0.5));
    BenchServer server(options.dir);
    progress("generating the shop");
    const BenchShop shop = server.generate(ShopSize{10000, 5, 100000});
    server.start(6);
    const SessionScript logins = loginSessions(BenchServer::adminId(), server.adminPassword());
    const RequestKind insertPO = insertPurchaseOrderRequest(shop.targets, linesPerOrder);

    // Index 0 holds the one-session turns and index 1 the six-session turns, matching
    // sessionCounts.
    Turns turns[2];
    const int sessionCounts[2] = {1, 6};
    // Built on serverDatabase before the rounds; its frames and syncs are read after them, while
    // the server still runs.
    const DatabaseCounts counts(serverDatabase);
    std::uint64_t orders = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const int sessions = sessionCounts[i];
            progress("round " + std::to_string(round + 1) + ", " + std::to_string(sessions) + " sessions");
            LoadPlan plan;
            plan.address = server.address();
            plan.sessions = sessions;
            plan.mix = {{insertPO, 1}};
            plan.duration = std::chrono::seconds(seconds);
            // A distinct seed per round and session count; e.g. round 2 with 6 sessions uses 26.
            plan.seed = static_cast<unsigned>(round * 10 + sessions);
            const LoadResult result = runLoad(plan, logins);
            // Orders are counted from the latency samples and summed over both session counts,
            // which is the same span the log counts cover.
            orders += result.kinds.front().latency.count();
            addRun(turns[i].quillo, result);
            // The peer's reported tps is turned back into a transaction count for this turn.
            turns[i].peerTransactions += runPeer(peerCommand(options.peer, sessions, seconds)) * seconds;
            turns[i].peerSeconds += seconds;
        }
    }
    // Read before stop, while the server's database is still open.
    const std::uint64_t frames = counts.frames();
    const std::uint64_t syncs = counts.syncs();
    server.stop();

    for (int i = 0; i < 2; ++i) {
        const int sessions = sessionCounts[i];
        for (TableRow row : kindRows("peers, Quillo", sessions, turns[i].quillo)) printRow(stdout, row);
        TableRow peer;
        peer.section = "peers, PostgreSQL";
        peer.measure = "Insert PO (pgbench, " + std::to_string(sessions) + (sessions == 1 ? " client)" : " clients)");
        peer.sessions = std::to_string(sessions);
        peer.requests = fixed(turns[i].peerTransactions, 0);
        peer.perSecond = fixed(turns[i].peerRate(), 1);
        printRow(stdout, peer);
    }
    const auto rate = [&](int i) { return turns[i].quillo.perSecond(turns[i].quillo.kinds.front()); };
    // The one-client ratio must reach 3.00 and the six-client ratio 1.50; peer rates are floored
    // at 1e-9.
    const double one = rate(0) / std::max(turns[0].peerRate(), 1e-9);
    const double six = rate(1) / std::max(turns[1].peerRate(), 1e-9);
    const double gain = rate(1) / std::max(rate(0), 1e-9);
    printRow(stdout, figureRow("Insert PO, 1 session: Quillo / PostgreSQL 1 client", fixed(one, 2) + " x", ">= 3.00",
                               one >= 3.0));
    printRow(stdout, figureRow("Insert PO, 6 sessions: Quillo / PostgreSQL 6 clients", fixed(six, 2) + " x",
                               ">= 1.50", six >= 1.5));
    printRow(stdout, figureRow("Insert PO, Quillo 6 sessions / 1 session", fixed(gain, 2) + " x", ">= 1.50",
                               gain >= 1.5));
    TableRow peerGain = figureRow("Insert PO, PostgreSQL 6 clients / 1 client",
                                  fixed(turns[1].peerRate() / std::max(turns[0].peerRate(), 1e-9), 2) + " x", "", true);
    // This ratio is shown for reference only, so it carries no pass or fail verdict.
    peerGain.verdict.clear();  // a reference, not a figure of the server
    printRow(stdout, peerGain);
    // Both per-order figures divide by the order count, floored at 1 so a run with no orders
    // cannot divide by zero.
    TableRow log = figureRow("Insert PO, Quillo: log frames and syncs per order",
                             fixed(static_cast<double>(frames) / std::max<double>(orders, 1), 1) +
                                 " / " +
                                 fixed(static_cast<double>(syncs) / std::max<double>(orders, 1), 2),
                             "", true);
    log.verdict.clear();
    printRow(stdout, log);
}
