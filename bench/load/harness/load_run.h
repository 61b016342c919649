#pragma once
// The load client: N sessions on their own threads connect to one server on
// the loopback, log in and send a weighted mix of requests until a deadline
// or a count, each waiting for its reply before the next (as the client
// program does). Every run is bounded in time and in count.
#include "bench/load/harness/latency_recorder.h"
#include "bench/load/harness/request_kind.h"
#include "common/protocol/tcp_socket.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct WeightedKind {
    RequestKind kind;
    int weight = 1;
};

struct LoadPlan {
    std::string address;  // "127.0.0.1:<port>"
    int sessions = 1;
    std::vector<WeightedKind> mix;
    // Each session stops at the deadline or after its count, whichever
    // comes first.
    std::chrono::milliseconds duration{5000};
    std::int64_t requestsPerSession = 1'000'000;
    Timeout transferTimeout = std::chrono::seconds(60);
    unsigned seed = 1;
    // Sessions log in before the clock starts, so that the deadline is all
    // requests. Impossible when there are more sessions than the server
    // serves at once: those log in when their turn comes, inside the run.
    bool loginBeforeStart = true;
};

struct KindResult {
    std::string name;
    LatencyRecorder latency;  // answered as expected
    std::uint64_t failures = 0;
    // Body sizes of the last good request and reply (without the frame).
    std::uint32_t requestBody = 0;
    std::uint32_t replyBody = 0;
};

struct LoadResult {
    std::vector<KindResult> kinds;  // in the order of the mix
    KindResult logins{"Login", {}, 0, 0, 0};  // connect and log in, failures are lost sessions
    std::vector<std::string> lossReasons;
    double seconds = 0;             // from the common start to the last session's end
    int sessionsLost = 0;           // could not connect or log in, or the connection broke
    int sessionsDone = 0;

    std::uint64_t requests() const;
    std::uint64_t failures() const;
    double perSecond(const KindResult &kind) const;
};

LoadResult runLoad(const LoadPlan &plan, const SessionScript &script);

// `sessions` sessions sending only `kind` until `duration` ends; a lost
// session's reason goes to the standard error stream under `step`.
LoadResult runOneKind(const std::string &address, const SessionScript &script, const RequestKind &kind,
                      int sessions, std::chrono::milliseconds duration, unsigned seed, const char *step);

// Adds a run of the same kinds to a total: counts, latencies and time add up.
void addRun(LoadResult &total, const LoadResult &part);
