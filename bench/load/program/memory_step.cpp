/*
 * Reports the process's resident-memory high-water mark at stages of one server's life: after
 * generating a shop, after one admin login, after each report from shopReportCalls, and after the
 * server stops. All reports go over one connection in turn, and each report's row also carries its
 * round-trip time. residentNow throws when readResidentMemory yields nothing, which ends the step.
 */
#include "bench/datagen/shop_report_calls.h"
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/resident_memory.h"
#include "bench/load/harness/result_table.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "steps.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// Converts KiB to MiB with one decimal; e.g. 153600 KiB prints as "150.0 MiB".
std::string mebibytes(std::int64_t kib) { return fixed(static_cast<double>(kib) / 1024.0, 1) + " MiB"; }

TableRow memoryRow(const std::string &measure, const std::string &figure) {
    TableRow row;
    row.section = "memory";
    row.measure = measure;
    row.figure = figure;
    return row;
}

ResidentMemory residentNow() {
    const auto memory = readResidentMemory();
    if (!memory) throw std::runtime_error("cannot read /proc/self/status");
    return *memory;
}

}  // namespace

// The server runs in this process, so the process's peak is the server's;
// the one client connection adds little.
void runMemoryStep(const BenchOptions &options) {
    const ShopSize size = options.full ? ShopSize{100000, 20, 1000000} : ShopSize{10000, 5, 100000};
    BenchServer server(options.dir);
    std::fprintf(stderr, "memory: generating %d products, %d branches, %d lines\n", size.products, size.branches,
                 size.lines);
    const BenchShop shop = server.generate(size);
    const std::string shopText = std::to_string(size.products) + " products, " + std::to_string(size.branches) +
                                 " branches, " + std::to_string(size.lines) + " lines";
    printRow(stdout, memoryRow("after generating " + shopText + " (VmHWM)", mebibytes(residentNow().peakKiB)));

    // One session is enough here, since only this one client connects.
    server.start(1);
    WWWconnection client;
    server.connectAsAdmin(client);
    printRow(stdout, memoryRow("after one login (VmHWM)", mebibytes(residentNow().peakKiB)));

    for (const ReportCall &call : shopReportCalls(shop.keys)) {
        std::fprintf(stderr, "memory: report %s\n", call.name);
        const auto began = std::chrono::steady_clock::now();
        // outputUsed is reset before the report name and arguments are written, so each request
        // starts from an empty output buffer.
        client.outputUsed = 0;
        putText(client, call.name);
        call.arguments(client);
        if (!sendRequest(client, Report) || !receivePacket(client))
            throw std::runtime_error(std::string("report ") + call.name + " failed");
        // The time covers writing, sending and receiving the reply; memory is read only after the
        // time is taken.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        TableRow row = memoryRow("after report " + std::string(call.name) + " (VmHWM)",
                                 mebibytes(residentNow().peakKiB));
        row.requests = "1";
        row.p50Ms = fixed(ms, 1);
        printRow(stdout, row);
    }
    client.closeSocket();
    server.stop();
    // Read after stop, so the peak covers the whole run, including shutdown.
    const ResidentMemory end = residentNow();
    printRow(stdout, memoryRow("peak of the whole run (VmHWM; at its end VmRSS " + mebibytes(end.currentKiB) + ")",
                               mebibytes(end.peakKiB)));
}
