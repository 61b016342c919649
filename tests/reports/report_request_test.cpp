/*
 * Checks the Report request as it appears on the wire. It covers the exact bytes each report sends
 * on an empty database and shows that reports read past another session's uncommitted change
 * without starting a change of their own. Unknown names and sessions without a login get the
 * refusal code, and a body that is short of its arguments closes the session.
 */
#include "common/core/zlib_stream.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/server_globals.h"
#include "tests/db_support/database_counts.h"
#include "tests/reports/report_fixture.h"

#include <gtest/gtest.h>

namespace {

using ReportRequestTest = ReportTest;

// Each int is stored as one char, so 0xFE followed by three 0xFF bytes makes the little-endian
// int32 -2.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(v);
    return text;
}

// The end mark of a list whose rows start with a text: a single NUL byte.
const std::string emptyText(1, '\0');
// The end mark of a list whose rows start with an int32: four zero bytes.
const std::string int32Zero(4, '\0');

TEST_F(ReportRequestTest, EveryReportOnAnEmptyDatabaseSendsItsEmptyReply) {
    struct Case {
        const char *name;
        std::vector<ReportArgument> arguments;
        std::string reply;
    };
    const std::string noBranches = bytes({1, 0, 0, 0}) + emptyText;  // B + 1, then no header
    const Case cases[] = {
        {"STOCK_TAKE", {0, 0}, emptyText},
        {"B_STOCK", {1}, emptyText},
        {"B_LACK", {1}, emptyText},
        {"PO_A", {periodStart, periodEnd}, noBranches},
        {"SO_A", {periodStart, periodEnd}, noBranches},
        {"SO_Q", {periodStart, periodEnd}, noBranches},
        {"SO_P", {periodStart, periodEnd}, noBranches},
        {"B_SO", {1, periodStart, periodEnd}, emptyText},
        {"B_PRODUCT", {1, 1, periodStart, periodEnd}, int32Zero + int32Zero},
        {"SO_PRODUCT", {periodStart, periodEnd, std::string("總店"), std::string("1")}, int32Zero},
        {"SUPPLIER", {1, periodStart, periodEnd}, emptyText},
        {"B_NOACTION", {1, periodEnd}, emptyText},
        {"B_NOSALE", {1, periodEnd}, emptyText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report(c.name, c.arguments), c.reply);
    }
    // The stock report compresses even its single empty text.
    std::string inflated;
    // The stock reply is a zlib stream, so it is inflated before the comparison.
    ASSERT_TRUE(zlibDecompress(report("STOCK"), inflated));
    EXPECT_EQ(inflated, emptyText);
}

TEST_F(ReportRequestTest, EveryReportRunsBesideAChangeInProgressWithoutStartingOne) {
    seedShop();
    const std::vector<std::pair<const char *, std::vector<ReportArgument>>> reports = {
        {"STOCK", {}},
        {"STOCK_TAKE", {0, 0}},
        {"B_STOCK", {shop.mainShop}},
        {"B_LACK", {shop.mainShop}},
        {"PO_A", {periodStart, periodEnd}},
        {"SO_A", {periodStart, periodEnd}},
        {"SO_Q", {periodStart, periodEnd}},
        {"SO_P", {periodStart, periodEnd}},
        {"B_SO", {shop.mainShop, periodStart, periodEnd}},
        {"B_PRODUCT", {shop.mainShop, shop.oolong, periodStart, periodEnd}},
        {"SO_PRODUCT", {periodStart, periodEnd, std::string("總店"), std::string("1")}},
        {"SUPPLIER", {shop.supplierA, periodStart, periodEnd}},
        {"B_NOACTION", {shop.mainShop, periodEnd}},
        {"B_NOSALE", {shop.mainShop, periodEnd}},
    };
    std::vector<std::string> alone;
    // These replies are taken before the lock is held; the loop below must match them case by
    // case.
    for (const auto &[name, arguments] : reports) alone.push_back(report(name, arguments));

    // Another session holds the write lock with a change not committed yet:
    // every report still answers, the same as before, and starts no change.
    serverDatabase.beginExclusive();
    serverDatabase.execute("UPDATE Product SET quantity = quantity + 1000");
    const DatabaseCounts changes(serverDatabase);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].first);
        EXPECT_EQ(report(reports[i].first, reports[i].second), alone[i]);
    }
    EXPECT_EQ(changes.changesBegun(), 0u);
    // Rolling back drops the +1000 on every product, so none of this test's change stays stored.
    serverDatabase.rollback();
    serverDatabase.commit();
}

TEST_F(ReportRequestTest, UnknownReportNameIsRefusedAndTheSessionGoesOn) {
    // Different case, a trailing space and the empty name are all refused, so report names must
    // match exactly.
    for (const char *name : {"NOPE", "stock", "STOCK ", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(report(name), bytes({0xFE, 0xFF, 0xFF, 0xFF}));  // Refused (-2)
    }
    // A refused name does not end the session: the next report on the same client still gets an
    // answer.
    EXPECT_EQ(report("B_STOCK", {1}), emptyText);
}

TEST_F(ReportRequestTest, ReportsAnswerOnlyALoggedInSession) {
    seedShop();
    // This connection has never logged in.
    auto stranger = server.connect();
    putText(*stranger, "B_STOCK");
    putInt32(*stranger, shop.mainShop);
    ASSERT_TRUE(sendRequest(*stranger, Report));
    ASSERT_TRUE(receivePacket(*stranger));
    EXPECT_EQ(std::string(stranger->input.get(), stranger->inputLength), bytes({0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(ReportRequestTest, BodyShortOfTheArgumentsEndsTheSession) {
    putText(*client, "B_PRODUCT");
    putInt32(*client, 1);  // three more int32 arguments are missing
    ASSERT_TRUE(sendRequest(*client, Report));
    // With arguments missing, the server closes the connection rather than sending a reply.
    EXPECT_TRUE(serverClosed(*client));
}

}  // namespace
