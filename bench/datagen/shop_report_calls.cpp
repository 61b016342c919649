/*
 * Builds the list of report requests for a generated shop. Each entry has a lambda that writes
 * that report's arguments to the connection in the order the server reads them.
 */
#include "bench/datagen/shop_report_calls.h"

#include "common/protocol/wire_values.h"

#include <string>

// Small writers are combined into the per-report lambdas. keys is captured by value, so the
// returned calls do not depend on the caller's keys object.
std::vector<ReportCall> shopReportCalls(const ShopKeys &keys) {
    const auto period = [](WWWconnection &c) {
        putInt32(c, shopYearStart);
        putInt32(c, shopYearEnd);
    };
    const auto branch = [keys](WWWconnection &c) { putInt32(c, keys.firstBranch); };
    const auto branchPeriod = [=](WWWconnection &c) {
        branch(c);
        period(c);
    };
    const auto branchDate = [=](WWWconnection &c) {
        branch(c);
        // A date 180 days into the shop's year.
        putInt32(c, shopYearStart + 180 * 86400);
    };
    // SO_PRODUCT names the first branch by the text insertBranch gives index 0.
    return {
        {"STOCK", [](WWWconnection &) {}},
        {"STOCK_TAKE", [=](WWWconnection &c) { branch(c); putInt32(c, 0); }},
        {"B_STOCK", branch},
        {"B_LACK", branch},
        {"PO_A", period},
        {"SO_A", period},
        {"SO_Q", period},
        {"SO_P", period},
        {"B_SO", branchPeriod},
        {"B_PRODUCT", [=](WWWconnection &c) { putInt32(c, keys.firstProduct); branchPeriod(c); }},
        {"SO_PRODUCT", [=](WWWconnection &c) { period(c); putText(c, "分店0"); putText(c, std::to_string(keys.firstProduct)); }},
        {"SUPPLIER", [=](WWWconnection &c) { putInt32(c, keys.firstSupplier); period(c); }},
        {"B_NOACTION", branchDate},
        {"B_NOSALE", branchDate},
    };
}
