// Times every report over TCP against a real server on 127.0.0.1 and prints
// one table per shop size (milliseconds of the request round trip, best of
// the runs, and the reply's bytes on the wire).
//
//   report_bench                  one small shop (10k products, 5 branches, 100k lines)
//   report_bench --full           the eight shops of 10k/100k products, 5/20 branches, 100k/1M lines
//   report_bench P B L [runs]     one shop of that size
#include "bench/datagen/shop_generator.h"
#include "bench/datagen/shop_report_calls.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_schema.h"
#include "server/core/server_globals.h"
#include "server/core/server_listener.h"
#include "server/reports/report_request.h"
#include "server/session/password_hash.h"
#include "server/session/session_handlers.h"
#include "server/setup/first_run_records.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void login(WWWconnection &client) {
    putInt32(client, 11);
    putInt32(client, 0);
    putText(client, "ADMIN");
    putText(client, defaultAdminPassword);
    if (!sendRequest(client, Login) || !receivePacket(client) || getInt32(client) < 0)
        throw std::runtime_error("login refused");
}

// Best time of `runs` requests and the bytes of the last reply (length prefix included).
std::pair<double, std::uint32_t> timeReport(WWWconnection &client, const ReportCall &call, int runs) {
    double best = 1e300;
    std::uint32_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        putText(client, call.name);
        call.arguments(client);
        if (!sendRequest(client, Report) || !receivePacket(client) || client.broken)
            throw std::runtime_error(std::string(call.name) + " failed");
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        bytes = client.inputLength + 4;
    }
    return {best, bytes};
}

void benchShop(const ShopSize &size, int runs) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quillo-report-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);

    if (!serverDatabase.open("QuilloNet")) throw std::runtime_error(serverDatabase.openErrorText());
    installRecordSchema(serverDatabase);
    setFastPasswordHashing(true);
    serverDatabase.beginExclusive();
    createFirstRunRecords(serverDatabase);
    serverDatabase.commit();
    const auto generated = Clock::now();
    const ShopKeys keys = generateShop(serverDatabase, size);
    const double generation = std::chrono::duration<double>(Clock::now() - generated).count();

    RequestTable table;
    registerSessionHandlers(table, serverDatabase);
    registerReportHandler(table, serverDatabase);
    ServerListener listener(serverDatabase, table);
    ListenerSettings settings;
    settings.maxClient = 1;
    settings.idleTimeout = std::chrono::minutes(10);
    settings.transferTimeout = std::chrono::minutes(10);
    if (!listener.start("127.0.0.1:0", settings)) throw std::runtime_error("cannot start the server");

    WWWconnection client;
    client.transferTimeout = std::chrono::minutes(10);
    std::string error;
    if (!client.connectToServer("127.0.0.1:" + std::to_string(listener.port()), ConnectOptions{1, {}}, error))
        throw std::runtime_error(error);
    login(client);

    std::printf("\n%d products, %d branches, %d lines (generated in %.1f s)\n", size.products, size.branches,
                size.lines, generation);
    std::printf("%-12s %12s %14s\n", "report", "ms", "reply bytes");
    for (const ReportCall &call : shopReportCalls(keys)) {
        const auto [ms, bytes] = timeReport(client, call, runs);
        std::printf("%-12s %12.1f %14u\n", call.name, ms, bytes);
        std::fflush(stdout);
    }

    client.closeSocket();
    listener.stop();
    serverDatabase.close();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char **argv) {
    // Keep freed memory instead of handing it back to the system after every
    // statement: the trimming would otherwise dominate the run.
    mallopt(M_TOP_PAD, 256 << 20);
    std::vector<ShopSize> sizes;
    int runs = 3;
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--full") {
        for (int products : {10000, 100000})
            for (int branches : {5, 20})
                for (int lines : {100000, 1000000}) sizes.push_back({products, branches, lines});
        runs = 2;
    } else if (argc >= 4) {
        sizes.push_back({std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])});
        if (argc > 4) runs = std::max(1, std::atoi(argv[4]));
    } else if (argc == 1) {
        sizes.push_back({});
    } else {
        std::fprintf(stderr, "usage: %s [--full | products branches lines [runs]]\n", argv[0]);
        return 2;
    }
    try {
        for (const ShopSize &size : sizes) benchShop(size, runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "report_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
