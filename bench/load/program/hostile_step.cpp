#include "bench/load/harness/bench_server.h"
#include "bench/load/harness/resident_memory.h"
#include "bench/load/harness/result_table.h"
#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "steps.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr int bodySessions = 12;
constexpr std::uint32_t bodyLength = 64u * 1024 * 1024;
constexpr int stormSessions = 32;

std::string mebibytes(std::int64_t kib) { return fixed(static_cast<double>(kib) / 1024.0, 1) + " MiB"; }

void printMemoryRow(const std::string &measure, std::int64_t kib) {
    TableRow row;
    row.section = "memory";
    row.measure = measure;
    row.figure = mebibytes(kib);
    printRow(stdout, row);
}

ResidentMemory residentNow() {
    const auto memory = readResidentMemory();
    if (!memory) throw std::runtime_error("cannot read /proc/self/status");
    return *memory;
}

// Starts a new peak (VmHWM) from the current resident size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Connects and logs in as the administrator; false when refused.
bool logIn(const BenchServer &server, WWWconnection &client) {
    client.transferTimeout = std::chrono::minutes(5);
    std::string error;
    if (!client.connectToServer(server.address(), ConnectOptions{1, {}}, error)) return false;
    putInt32(client, protocolVersion);
    putInt32(client, 0);
    putText(client, BenchServer::adminId());
    putText(client, server.adminPassword());
    return sendRequest(client, Login) && receivePacket(client) && getInt32(client) >= 0;
}

// A session that logs in and then sends one Get whose body is `bodyLength`
// bytes, written in acknowledged pieces from one small buffer so that the
// client side adds next to nothing to the process's memory.
void sendLargeBody(const BenchServer &server, const std::vector<char> &piece) {
    WWWconnection client;
    if (!logIn(server, client)) throw std::runtime_error("login refused");
    unsigned char head[8];
    storeLittleEndian(head, static_cast<std::uint32_t>(Get));
    storeLittleEndian(head + 4, bodyLength);
    writeRaw(client, head, sizeof head);
    for (std::uint32_t done = 0; done < bodyLength; done += static_cast<std::uint32_t>(piece.size())) {
        char acknowledgement;
        if (!client.socket->writeAll(piece.data(), piece.size(), client.transferTimeout) ||
            !client.socket->readExact(&acknowledgement, 1, client.transferTimeout))
            throw std::runtime_error("the large body was not taken");
    }
    if (!receivePacket(client)) throw std::runtime_error("no reply to the large body");
}

template <class Work>
void atOnce(int sessions, Work work) {
    std::vector<std::thread> threads;
    std::vector<int> failed(static_cast<std::size_t>(sessions), 0);
    for (int i = 0; i < sessions; ++i)
        threads.emplace_back([&, i] {
            try {
                if (!work()) failed[static_cast<std::size_t>(i)] = 1;
            } catch (const std::exception &error) {
                std::fprintf(stderr, "hostile: %s\n", error.what());
                failed[static_cast<std::size_t>(i)] = 1;
            }
        });
    for (std::thread &thread : threads) thread.join();
    for (int f : failed)
        if (f) throw std::runtime_error("a session of the hostile step failed");
}

}  // namespace

// The server runs in this process, so the process's memory is the server's;
// the clients keep theirs small. Password hashing runs at its real cost.
void runHostileStep(const BenchOptions &options) {
    BenchServer server(options.dir);
    server.start(stormSessions);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    printMemoryRow("idle server (VmRSS)", residentNow().currentKiB);

    // Zeros: the body reads as an empty table name, which Get refuses after
    // reading the whole body.
    const std::vector<char> piece(transferPieceSize, '\0');
    atOnce(bodySessions, [&] {
        sendLargeBody(server, piece);
        return true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    printMemoryRow("idle after " + std::to_string(bodySessions) + " sessions sent 64 MiB bodies (VmRSS)",
                   residentNow().currentKiB);

    resetPeak();
    const auto began = std::chrono::steady_clock::now();
    atOnce(stormSessions, [&] {
        WWWconnection client;
        return logIn(server, client);
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const ResidentMemory storm = residentNow();
    TableRow row;
    row.section = "memory";
    row.measure = "peak while " + std::to_string(stormSessions) + " sessions log in at once (VmHWM; after it VmRSS " +
                  mebibytes(storm.currentKiB) + ", all in " + fixed(seconds, 1) + " s)";
    row.figure = mebibytes(storm.peakKiB);
    printRow(stdout, row);
    server.stop();
}
