/*
 * Runs a load against one server. runLoad starts one thread per session, and each thread owns a
 * SessionRunner with its own connection, context and random generator, so sessions share nothing
 * while running. Two latches hold every session until all are ready, then release them together at
 * a common start. Each session writes its outcome to its own slot, and the outcomes are summed
 * after the joins. addRun sums separate runs, and runOneKind wraps runLoad for a single request
 * kind.
 */
#include "bench/load/harness/load_run.h"

#include "common/protocol/transport.h"

#include <algorithm>
#include <cstdio>
#include <latch>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// What one session hands back; its kinds are indexed like the plan's mix.
struct SessionOutcome {
    std::vector<KindResult> kinds;
    LatencyRecorder logins;
    bool opened = false;  // connected (and logged in)
    bool lost = false;
    std::string lossReason;
};

class SessionRunner {
public:
    SessionRunner(const LoadPlan &plan, const SessionScript &script, int index)
        : plan_(plan), script_(script), totalWeight_(0) {
        // Gives each session its own random stream: seed 1 gives 7919 for session 0 and 7920 for
        // session 1.
        context_.random.seed(plan.seed * 7919u + static_cast<unsigned>(index));
        connection_.transferTimeout = plan.transferTimeout;
        for (const WeightedKind &entry : plan.mix) {
            // Negative weights count as 0, here and in pickKind.
            totalWeight_ += std::max(entry.weight, 0);
            outcome_.kinds.push_back(KindResult{entry.kind.name, {}, 0, 0, 0});
        }
    }

    // Connects and logs in; false (the session lost) when either fails.
    bool open() {
        const auto start = Clock::now();
        std::string error;
        if (!connection_.connectToServer(plan_.address, ConnectOptions{3, std::chrono::milliseconds(100)}, error))
            return lose("connect: " + error);
        if (script_.open && !logIn()) return false;
        outcome_.opened = true;
        // Login time is measured from before the connect, so it includes connecting; sessions
        // without an open step record none.
        if (script_.open)
            outcome_.logins.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return true;
    }

    // Requests until the deadline or the count, then the session's end.
    void run(Clock::time_point deadline) {
        for (std::int64_t sent = 0; sent < plan_.requestsPerSession && Clock::now() < deadline; ++sent) {
            const std::size_t index = pickKind();
            // A failed request on a connection that is still whole counts as a failure and the
            // session goes on; only a broken connection ends it.
            if (!sendOne(connection_, index) && connection_.broken) {
                lose("connection broke during " + plan_.mix[index].kind.name);
                return;
            }
        }
        // The close step runs only when the loop ends normally, not after a lost connection.
        if (script_.close) script_.close(connection_);
    }

    // Moves the outcome out, so it is called once, at the session's end.
    SessionOutcome take() { return std::move(outcome_); }

private:
    bool logIn() {
        bool opened = false;
        try {
            opened = script_.open(connection_, context_);
        } catch (const std::exception &e) {
            return lose(std::string("login: ") + e.what());
        }
        // A false result from the script is told apart by whether the connection broke.
        if (!opened) return lose(connection_.broken ? "login: connection broke" : "login refused");
        return true;
    }

    bool lose(std::string reason) {
        outcome_.lost = true;
        outcome_.lossReason = std::move(reason);
        return false;
    }

    std::size_t pickKind() {
        // The ticket falls in [0, totalWeight). With weights 3 and 1, tickets 0 to 2 pick the
        // first kind and ticket 3 picks the second. runLoad makes sure the total is positive.
        int ticket = std::uniform_int_distribution<int>(0, totalWeight_ - 1)(context_.random);
        for (std::size_t i = 0; i < plan_.mix.size(); ++i) {
            ticket -= std::max(plan_.mix[i].weight, 0);
            if (ticket < 0) return i;
        }
        return plan_.mix.size() - 1;
    }

    // True when the reply was the expected one.
    bool sendOne(WWWconnection &connection, std::size_t index) {
        const RequestKind &kind = plan_.mix[index].kind;
        KindResult &result = outcome_.kinds[index];
        bool good = false;
        std::uint32_t requestBody = 0;
        const auto start = Clock::now();
        try {
            // Resetting the output first makes outputUsed measure only this request's body.
            connection.outputUsed = 0;
            kind.build(connection, context_);
            requestBody = connection.outputUsed;
            // An exception in build, send, receive or accept counts as a failure, the same as a
            // wrong reply.
            good = sendRequest(connection, kind.code) && receivePacket(connection) && kind.accept(connection);
        } catch (const std::exception &) {
            good = false;
        }
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Failures add no latency sample, so the percentiles describe good replies only.
        if (!good) {
            ++result.failures;
            return false;
        }
        result.latency.add(elapsed);
        result.requestBody = requestBody;
        result.replyBody = connection.inputLength;
        return true;
    }

    const LoadPlan &plan_;
    const SessionScript &script_;
    WWWconnection connection_;
    SessionContext context_;
    SessionOutcome outcome_;
    int totalWeight_;
};

}  // namespace

std::uint64_t LoadResult::requests() const {
    std::uint64_t sum = 0;
    // Every request sent is either timed as good or counted as a failure; logins are not included.
    for (const KindResult &kind : kinds) sum += kind.latency.count() + kind.failures;
    return sum;
}

std::uint64_t LoadResult::failures() const {
    std::uint64_t sum = 0;
    for (const KindResult &kind : kinds) sum += kind.failures;
    return sum;
}

double LoadResult::perSecond(const KindResult &kind) const {
    // The rate counts good replies only, over the whole run's seconds.
    return seconds > 0 ? static_cast<double>(kind.latency.count()) / seconds : 0;
}

LoadResult runLoad(const LoadPlan &plan, const SessionScript &script) {
    if (plan.sessions < 1 || plan.mix.empty()) throw std::invalid_argument("a load needs sessions and requests");
    const bool anyWeight = std::any_of(plan.mix.begin(), plan.mix.end(), [](const WeightedKind &k) { return k.weight > 0; });
    if (!anyWeight) throw std::invalid_argument("every request kind has weight 0");

    std::vector<SessionOutcome> outcomes(static_cast<std::size_t>(plan.sessions));
    std::vector<std::thread> threads;
    // Counts the sessions plus the main thread, so the main thread waits until each session has
    // logged in or skipped login, and the clock starts with all of them ready.
    std::latch ready(plan.sessions + 1);
    // Written by the main thread before go is released; the latch orders these writes before any
    // session reads deadline.
    Clock::time_point start;
    Clock::time_point deadline;
    std::latch go(1);
    for (int i = 0; i < plan.sessions; ++i) {
        threads.emplace_back([&, i] {
            SessionRunner runner(plan, script, i);
            // When loginBeforeStart is false, the && skips open here and the session opens after
            // the start instead.
            bool opened = plan.loginBeforeStart && runner.open();
            ready.count_down();
            go.wait();
            if (!plan.loginBeforeStart) opened = runner.open();
            // A session that failed to open sends nothing but still returns its outcome.
            if (opened) runner.run(deadline);
            outcomes[static_cast<std::size_t>(i)] = runner.take();
        });
    }
    ready.arrive_and_wait();
    start = Clock::now();
    deadline = start + plan.duration;
    go.count_down();
    for (std::thread &thread : threads) thread.join();

    LoadResult result;
    // seconds runs from the common start until the last thread has joined.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const WeightedKind &entry : plan.mix) result.kinds.push_back(KindResult{entry.kind.name, {}, 0, 0, 0});
    for (SessionOutcome &outcome : outcomes) {
        if (outcome.lost) {
            ++result.sessionsLost;
            result.lossReasons.push_back(outcome.lossReason);
        } else {
            ++result.sessionsDone;
        }
        result.logins.latency.merge(outcome.logins);
        // A session that never opened counts as a failed login, whether the connect or the login
        // failed.
        if (!outcome.opened) ++result.logins.failures;
        for (std::size_t k = 0; k < outcome.kinds.size(); ++k) {
            KindResult &total = result.kinds[k];
            const KindResult &part = outcome.kinds[k];
            total.latency.merge(part.latency);
            total.failures += part.failures;
            // The body sizes come from the last session, in order, that had a good reply.
            if (part.latency.count() > 0) {
                total.requestBody = part.requestBody;
                total.replyBody = part.replyBody;
            }
        }
    }
    return result;
}

void addRun(LoadResult &total, const LoadResult &part) {
    // An empty total takes the first run whole, including its seconds and session counts.
    if (total.kinds.empty()) {
        total = part;
        return;
    }
    // Kinds are matched by position, not by name, so the runs must use the mix in the same order.
    if (total.kinds.size() != part.kinds.size()) throw std::invalid_argument("runs of different kinds");
    for (std::size_t k = 0; k < part.kinds.size(); ++k) {
        KindResult &sum = total.kinds[k];
        const KindResult &add = part.kinds[k];
        sum.latency.merge(add.latency);
        sum.failures += add.failures;
        if (add.latency.count() > 0) {
            sum.requestBody = add.requestBody;
            sum.replyBody = add.replyBody;
        }
    }
    total.logins.latency.merge(part.logins.latency);
    total.logins.failures += part.logins.failures;
    total.lossReasons.insert(total.lossReasons.end(), part.lossReasons.begin(), part.lossReasons.end());
    total.seconds += part.seconds;
    total.sessionsLost += part.sessionsLost;
    total.sessionsDone += part.sessionsDone;
}

LoadResult runOneKind(const std::string &address, const SessionScript &script, const RequestKind &kind,
                      int sessions, std::chrono::milliseconds duration, unsigned seed, const char *step) {
    LoadPlan plan;
    plan.address = address;
    plan.sessions = sessions;
    // One kind with weight 1. The other plan fields keep their defaults, so sessions log in before
    // the start and stop at the deadline or after a million requests.
    plan.mix = {{kind, 1}};
    plan.duration = duration;
    plan.seed = seed;
    LoadResult result = runLoad(plan, script);
    for (const std::string &reason : result.lossReasons)
        std::fprintf(stderr, "%s: session lost: %s\n", step, reason.c_str());
    return result;
}
