/*
 * Runs the concurrency step against one generated shop on one server. It measures purchase orders
 * at 1, 6 and 32 sessions with their write-ahead log work, and Get Product at 1 and 6 sessions
 * beside a loopback echo of the same sizes. It also measures Get Product while reports run,
 * purchase orders beside a client that never reads, and purchase orders while backups repeat.
 * Measurement rows print as each run ends; the figure rows comparing them come last, after the
 * server stops, indexing orders by the 1, 6, 32 loop and using getAlone as the idle reference.
 */
#include "bench/datagen/shop_report_calls.h"
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/echo_server.h"
#include "bench/load/harness/load_run.h"
#include "bench/load/harness/result_table.h"
#include "bench/load/harness/shop_requests.h"
#include "bench/load/harness/stalled_client.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/wire_values.h"
#include "server/backup/backup_service.h"
#include "server/backup/database_snapshot.h"
#include "server/core/server_globals.h"
#include "tests/db_support/database_counts.h"
#include "steps.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

using std::chrono::milliseconds;

constexpr int poolSize = 32;  // room for every session of the crowd at once

void progress(const std::string &what) { std::fprintf(stderr, "concurrency: %s\n", what.c_str()); }

LoadResult run(const std::string &address, const SessionScript &script, const RequestKind &kind, int sessions,
               milliseconds duration) {
    return runOneKind(address, script, kind, sessions, duration, static_cast<unsigned>(sessions), "concurrency");
}

// Each run here has a single kind, so the first kind is the one measured; worst reads percentile
// 100, the top of the latency samples.
double rate(const LoadResult &result) { return result.perSecond(result.kinds.front()); }
double p99(const LoadResult &result) { return result.kinds.front().latency.percentile(99); }
double worst(const LoadResult &result) { return result.kinds.front().latency.percentile(100); }

// Every report of the shop in turn, as fast as they come back.
RequestKind anyReportRequest(const ShopKeys &keys) {
    auto calls = std::make_shared<std::vector<ReportCall>>(shopReportCalls(keys));
    return {"Report (each in turn)", Report,
            [calls](WWWconnection &connection, SessionContext &session) {
                // Each request picks a report at random from the session's own generator, so
                // sessions mix reports differently but repeat across runs.
                const ReportCall &call = (*calls)[session.random() % calls->size()];
                putText(connection, call.name);
                call.arguments(connection);
            },
            [](WWWconnection &connection) {
                // Marking the whole input read makes any reply body pass, since each report
                // replies differently.
                connection.inputPosition = connection.inputLength;  // any body: reports differ
                return true;
            }};
}

// Runs `beside` on its own thread for the whole of `measured`, which starts
// once `beside` is under way.
template <class Beside, class Measured>
auto runBeside(Beside beside, Measured measured) {
    LoadResult background;
    std::thread thread([&] { background = beside(); });
    // The 300 ms pause lets beside start first; with a 2 s length the reports run about 2.6 s, and
    // Get Product runs from about 0.3 s to 2.3 s, inside them.
    std::this_thread::sleep_for(milliseconds(300));
    auto result = measured();
    thread.join();
    return std::make_pair(result, background);
}

TableRow ratioRow(const std::string &measure, double ratio, const std::string &target, bool met) {
    // E.g. a ratio of 2.734 prints as "2.73 x".
    return figureRow(measure, fixed(ratio, 2) + " x", target, met);
}

// Runs `measured` while a thread notes the largest size the write-ahead
// log's file reaches.
template <class Measured>
std::pair<LoadResult, std::uintmax_t> withLogPeak(const std::filesystem::path &folder, Measured measured) {
    std::atomic<bool> measuring{true};
    std::uintmax_t peak = 0;
    std::thread sampler([&] {
        for (;;) {
            std::error_code error;
            // A missing file or another error skips that sample rather than ending the loop.
            const std::uintmax_t size = std::filesystem::file_size(folder / "QuilloNet.qdb-wal", error);
            if (!error) peak = std::max(peak, size);
            // The size is read before the flag is checked, so one last sample is taken after the
            // measured run ends.
            if (!measuring) return;
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    LoadResult result = measured();
    measuring = false;
    sampler.join();
    return {result, peak};
}

// E.g. 3,145,728 bytes give "3.0".
std::string mebibytes(std::uintmax_t bytes) { return fixed(static_cast<double>(bytes) / (1 << 20), 1); }

}  // namespace

void runConcurrencyStep(const BenchOptions &options) {
    const ShopSize size = options.full ? ShopSize{100000, 20, 1000000} : ShopSize{10000, 5, 100000};
    // The length in milliseconds, e.g. --seconds 2.5 gives 2500 ms.
    const milliseconds length(static_cast<std::int64_t>(options.seconds * 1000));

    BenchServer server(options.dir);
    progress("generating the shop");
    const BenchShop shop = server.generate(size);
    // Room for 32 sessions at once, the largest crowd below.
    server.start(poolSize);
    const SessionScript logins = loginSessions(BenchServer::adminId(), server.adminPassword());
    const RequestKind getProduct = getProductRequest(shop.targets);
    const RequestKind insertPO = insertPurchaseOrderRequest(shop.targets, 10);
    const RequestKind reports = anyReportRequest(shop.keys);

    // Purchase orders: more sessions share the disk's flushes. What each
    // order appends to the write-ahead log, and how many syncs it shares.
    std::vector<std::pair<int, LoadResult>> orders;
    std::vector<TableRow> logRows;
    // The loop order fixes orders[0], [1] and [2] as the 1, 6 and 32 session runs that the figures
    // use.
    for (int sessions : {1, 6, 32}) {
        progress("Insert PO, " + std::to_string(sessions) + " sessions");
        std::uint64_t frames = 0;
        std::uint64_t syncs = 0;
        {
            const DatabaseCounts counts(serverDatabase);
            orders.emplace_back(sessions, run(server.address(), logins, insertPO, sessions, length));
            // Both counts are read after the run, before counts goes out of scope.
            frames = counts.frames();
            syncs = counts.syncs();
        }
        for (const TableRow &row : kindRows("concurrency", sessions, orders.back().second)) printRow(stdout, row);
        // Divides by the successful orders, at least 1 so that a run with none does not divide by
        // zero; 5000 frames over 2000 orders print 2.5.
        const double count = std::max<double>(1, static_cast<double>(orders.back().second.kinds.front().latency.count()));
        TableRow log = figureRow("Insert PO, " + std::to_string(sessions) + " sessions: log frames / syncs per order",
                                 fixed(static_cast<double>(frames) / count, 1) + " / " +
                                     fixed(static_cast<double>(syncs) / count, 2),
                                 "", true);
        log.verdict.clear();  // a measure of the work, not a target
        logRows.push_back(log);
    }

    // Get Product: readers do not wait for one another.
    progress("Get Product, 1 and 6 sessions");
    const LoadResult getAlone = run(server.address(), logins, getProduct, 1, length);
    const LoadResult getSix = run(server.address(), logins, getProduct, 6, length);
    for (const TableRow &row : kindRows("concurrency", 1, getAlone)) printRow(stdout, row);
    for (const TableRow &row : kindRows("concurrency", 6, getSix)) printRow(stdout, row);
    // The same sizes on a loopback echo: what the machine gives 6 sessions.
    EchoServer echo;
    std::string error;
    if (!echo.start(error)) throw std::runtime_error("echo server: " + error);
    const KindResult &measured = getAlone.kinds.front();
    // The echo moves the request and reply bodies measured by the single-session Get Product run,
    // so the two pairs of rates compare the same sizes.
    const RequestKind echoGet = echoKind("Get Product (echo)", measured.requestBody, measured.replyBody);
    const LoadResult echoAlone = run(echo.address(), echoSessions(), echoGet, 1, length);
    const LoadResult echoSix = run(echo.address(), echoSessions(), echoGet, 6, length);
    echo.stop();
    for (const TableRow &row : kindRows("echo baseline", 1, echoAlone)) printRow(stdout, row);
    for (const TableRow &row : kindRows("echo baseline", 6, echoSix)) printRow(stdout, row);

    // Get Product while one session asks for one report after another.
    progress("Get Product while reports run");
    // The report run lasts 600 ms longer than the measured Get Product run, which starts 300 ms
    // after it, so the reports cover the whole measurement.
    const auto [getDuringReports, reportRun] = runBeside(
        [&] { return run(server.address(), logins, reports, 1, length + milliseconds(600)); },
        [&] { return run(server.address(), logins, getProduct, 1, length); });
    for (const TableRow &row : kindRows("while reports run", 1, getDuringReports)) printRow(stdout, row);
    for (const TableRow &row : kindRows("while reports run", 1, reportRun)) printRow(stdout, row);

    // Purchase orders beside a client that sends Get Product after Get
    // Product and never reads a reply (the server blocks sending to it),
    // against the same run without it: the log keeps within its bound and
    // the others go on as fast. Long enough for the log to pass its bound
    // were it held.
    progress("Insert PO beside a client that does not read");
    // Three lengths, e.g. 6 s for --seconds 2.
    const milliseconds stallLength = 3 * length;
    const auto [ordersAlone, peakAlone] =
        withLogPeak(server.folder(), [&] { return run(server.address(), logins, insertPO, 4, stallLength); });
    std::uint64_t stalledSent = 0;
    const auto [ordersBesideStall, peakBesideStall] = withLogPeak(server.folder(), [&] {
        // The stalled client lives only inside this lambda, so its count is read first, and it is
        // destroyed and its connection closed before the log sampling stops.
        StalledClient stalled(server.address(), logins, getProduct);
        LoadResult result = run(server.address(), logins, insertPO, 4, stallLength);
        stalledSent = stalled.sent();
        return result;
    });
    for (const TableRow &row : kindRows("beside a client that does not read", 4, ordersBesideStall))
        printRow(stdout, row);
    const CheckpointLimits limits;
    // The bound in bytes is boundFrames times 4120 plus 32; with 1000 frames it would be 4,120,032
    // bytes, printed as 3.9 MiB.
    const std::uintmax_t logBound = static_cast<std::uintmax_t>(limits.boundFrames) * (4096 + 24) + 32;

    // Writers during backups: one snapshot's time, then purchase orders
    // while backups follow one another.
    progress("Insert PO during backups");
    double snapshotMs = 0;
    {
        ScratchFile copy(server.folder(), "bench-snapshot");
        // Only the snapshot call is timed, writing to a scratch copy in the server's folder.
        const auto began = std::chrono::steady_clock::now();
        snapshotDatabase(serverDatabase, copy.path());
        snapshotMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    }
    BackupService backups(serverDatabase, BackupEnvironment{currentDateTime, [](const std::string &) {}, writeWholeBuffer});
    std::atomic<bool> backingUp{true};
    int backupCount = 0;
    const auto archive = server.folder() / "bench-backup.qbk";
    // Backups run back to back until the flag drops; a backup under way at that moment still
    // finishes and is counted.
    std::thread backupThread([&] {
        while (backingUp) {
            backups.backupToFile(archive);
            ++backupCount;
        }
    });
    const LoadResult ordersDuringBackup = run(server.address(), logins, insertPO, 6, length);
    backingUp = false;
    backupThread.join();
    // The archive is removed only after the backup thread has joined, so no backup is still
    // writing it.
    std::filesystem::remove(archive);
    for (const TableRow &row : kindRows("during backups", 6, ordersDuringBackup)) printRow(stdout, row);
    // The server stops before the figures, which use only the results gathered above.
    server.stop();

    const double orders1 = rate(orders[0].second);
    for (const TableRow &row : logRows) printRow(stdout, row);
    // Each ratio passes when the rate reaches its multiple of the single-session rate, e.g. 400
    // orders/s against 150 gives 2.67 x, ok at 2.50.
    printRow(stdout, ratioRow("Insert PO, 6 sessions / 1 session", rate(orders[1].second) / orders1, ">= 2.50",
                              rate(orders[1].second) >= 2.5 * orders1));
    printRow(stdout, ratioRow("Insert PO, 32 sessions / 1 session", rate(orders[2].second) / orders1, ">= 2.50",
                              rate(orders[2].second) >= 2.5 * orders1));
    printRow(stdout, ratioRow("Get Product, 6 sessions / 1 session", rate(getSix) / rate(getAlone), ">= 3.00",
                              rate(getSix) >= 3 * rate(getAlone)));
    TableRow machine = figureRow("loopback echo, 6 sessions / 1 session (what the machine gives)",
                                 fixed(rate(echoSix) / rate(echoAlone), 2) + " x", "", true);
    machine.verdict.clear();  // a reference, not a figure of the server
    printRow(stdout, machine);
    printRow(stdout, ratioRow("Insert PO, 4 sessions beside a client that does not read (" +
                                  std::to_string(stalledSent) + " requests sent, none read) / without",
                              rate(ordersBesideStall) / rate(ordersAlone), ">= 0.80",
                              rate(ordersBesideStall) >= 0.8 * rate(ordersAlone)));
    // Only the peak beside the stalled client is checked against the bound; the peak without it is
    // printed for reference.
    printRow(stdout, figureRow("write-ahead log peak beside a client that does not read / without",
                               mebibytes(peakBesideStall) + " / " + mebibytes(peakAlone) + " MiB",
                               "<= " + mebibytes(logBound) + " MiB", peakBesideStall <= logBound));
    printRow(stdout, figureRow("Get Product p99 while reports run / idle",
                               fixed(p99(getDuringReports), 3) + " / " + fixed(p99(getAlone), 3) + " ms", "<= 3 x",
                               p99(getDuringReports) <= 3 * p99(getAlone)));
    // Passes when the slowest order during the backups took less time than the one timed snapshot.
    printRow(stdout, figureRow("Insert PO worst latency during " + std::to_string(backupCount) +
                                   " backups / one snapshot",
                               fixed(worst(ordersDuringBackup), 1) + " / " + fixed(snapshotMs, 1) + " ms",
                               "< one snapshot", worst(ordersDuringBackup) < snapshotMs));
}
