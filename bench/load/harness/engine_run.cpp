/*
 * Times the engine baseline one order at a time on this thread and reports it in the load client's
 * LoadResult form, as a single session with one kind.
 */
#include "bench/load/harness/engine_run.h"

#include "bench/load/harness/engine_purchase_orders.h"

#include <exception>

LoadResult runEngineBaseline(const std::string &databasePath, const ShopTargets &shop,
                             std::chrono::milliseconds duration, std::int64_t count, unsigned seed,
                             int linesPerOrder) {
    using Clock = std::chrono::steady_clock;
    EnginePurchaseOrders engine(databasePath);
    std::mt19937 random(seed);
    LoadResult result;
    result.kinds.push_back(KindResult{"Insert PO (engine)", {}, 0, 0, 0});
    KindResult &kind = result.kinds.front();
    const auto start = Clock::now();
    const auto deadline = start + duration;
    for (std::int64_t done = 0; done < count && Clock::now() < deadline; ++done) {
        // Each order is generated before its timer starts, so only the insert is timed; the run's
        // total seconds still include generation.
        const PO order = randomPurchaseOrder(shop, random, linesPerOrder);
        const auto began = Clock::now();
        try {
            engine.insert(order);
            kind.latency.add(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
        } catch (const std::exception &) {
            // A refused order adds a failure and no latency sample.
            ++kind.failures;
        }
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.sessionsDone = 1;
    return result;
}
