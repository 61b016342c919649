#pragma once
// Runs the engine baseline like a one-session load: the purchase orders the
// load client would send, stored one after another until a deadline or a
// count, each timed.
#include "bench/load/harness/load_run.h"
#include "bench/load/harness/shop_requests.h"

#include <chrono>
#include <cstdint>
#include <string>

LoadResult runEngineBaseline(const std::string &databasePath, const ShopTargets &shop,
                             std::chrono::milliseconds duration, std::int64_t count, unsigned seed = 1,
                             int linesPerOrder = 10);
