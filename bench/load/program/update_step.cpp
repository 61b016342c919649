// Updates of one large purchase order: the time the server takes to save
// it again with a tenth of its lines changed, and with only its remark
// changed (every line repeated as stored). The lines sent again are matched
// against the stored ones, so these figures grow with the order's size.
// The server runs in this process: its resident memory before the first
// order and after the largest one's updates shows whether a large request
// leaves memory behind.
#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/resident_memory.h"
#include "bench/load/harness/result_table.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"
#include "steps.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

constexpr int savesPerFigure = 5;

void sendOrder(WWWconnection &client, std::int32_t code, std::int32_t oid, const PO &order) {
    client.outputUsed = 0;
    putText(client, "PO");
    if (code == Update) putInt32(client, oid);
    packPOHeader(order, client);
    putInt32(client, static_cast<std::int32_t>(order.pItems.size()));
    for (const PItem &line : order.pItems) packPItem(line, client);
    if (!sendRequest(client, code) || !receivePacket(client)) throw std::runtime_error("the connection broke");
}

std::int32_t insertOrder(WWWconnection &client, const PO &order) {
    sendOrder(client, Insert, 0, order);
    const std::int32_t oid = getInt32(client);
    if (oid < 0) throw std::runtime_error("a large purchase order was refused");
    return oid;
}

// Milliseconds from sending the update to its whole answer.
double timedUpdate(WWWconnection &client, std::int32_t oid, const PO &order) {
    const auto began = std::chrono::steady_clock::now();
    sendOrder(client, Update, oid, order);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    if (getInt32(client) != Ok) throw std::runtime_error("an update of a large purchase order was refused");
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Five saves are too few for a percentile: the median and the slowest.
TableRow updateRow(int lines, const std::string &change, const std::vector<double> &ms) {
    TableRow row;
    row.section = "order updates";
    row.measure = "Update PO of " + std::to_string(lines) + " lines, " + change;
    row.sessions = "1";
    row.requests = std::to_string(ms.size());
    row.failed = "0";
    row.p50Ms = fixed(median(ms), 1);
    row.figure = "slowest of five " + fixed(*std::max_element(ms.begin(), ms.end()), 1) + " ms";
    return row;
}

std::int64_t residentKiB() {
    const auto memory = readResidentMemory();
    if (!memory) throw std::runtime_error("cannot read /proc/self/status");
    return memory->currentKiB;
}

TableRow memoryRow(const std::string &measure, std::int64_t kib) {
    TableRow row;
    row.section = "order updates";
    row.measure = measure;
    row.figure = fixed(static_cast<double>(kib) / 1024.0, 1) + " MiB";
    return row;
}

void measureOrder(WWWconnection &client, const ShopTargets &shop, int lines) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(lines));
    PO order = randomPurchaseOrder(shop, random, lines);
    const std::int32_t oid = insertOrder(client, order);

    std::vector<double> changedLines;
    for (int save = 0; save < savesPerFigure; ++save) {
        // Every tenth line one unit more, then one fewer again: each save
        // changes the lines it sends.
        for (std::size_t line = 0; line < order.pItems.size(); line += 10)
            order.pItems[line].quantity += save % 2 == 0 ? 1 : -1;
        changedLines.push_back(timedUpdate(client, oid, order));
    }
    printRow(stdout, updateRow(lines, "a tenth of the lines changed", changedLines));

    std::vector<double> remarkOnly;
    for (int save = 0; save < savesPerFigure; ++save) {
        order.remark = "R" + std::to_string(save);
        remarkOnly.push_back(timedUpdate(client, oid, order));
    }
    printRow(stdout, updateRow(lines, "only the remark changed", remarkOnly));
}

}  // namespace

void runUpdateStep(const BenchOptions &options) {
    BenchServer server(options.dir);
    const BenchShop shop = server.generate(ShopSize{10000, 5, 10000});
    server.start(1);
    WWWconnection client;
    server.connectAsAdmin(client);
    printRow(stdout, memoryRow("server resident memory before the orders (VmRSS)", residentKiB()));
    for (const int lines : {6000, 20000, 40000}) {
        std::fprintf(stderr, "updates: a purchase order of %d lines\n", lines);
        measureOrder(client, shop.targets, lines);
    }
    client.releaseLargeBuffers();  // the client's own copy of the order is not the server's
    printRow(stdout, memoryRow("server resident memory after updating the 40000-line order (VmRSS)", residentKiB()));
    client.closeSocket();
    server.stop();
}
