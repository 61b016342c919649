#pragma once
// A real server with the Report request and a small shop to report on:
// three branches, six products (one without a code, one with a category that
// no longer exists, one whose only category has an empty name), documents at
// both ends of the period, outside it, cancelled ones and a sale with lines
// of both signs.
#include "common/core/date_time.h"
#include "common/protocol/www_connection.h"
#include "tests/reports/report_reply.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The period every dated report of the tests asks for.
constexpr dbDateTime periodStart = 1000000;
constexpr dbDateTime periodEnd = 2000000;
constexpr dbDateTime midPeriod = 1500000;

struct ShopData {
    std::int32_t drinks = 0;     // category "飲料"
    std::int32_t unnamed = 0;    // category with an empty name
    std::int32_t mainShop = 0;   // "總店"  PA / SA / TA
    std::int32_t branchShop = 0; // "分店"  PB / SB / TB
    std::int32_t warehouse = 0;  // "倉庫"  PC / SC / TC
    std::int32_t supplierA = 0;
    std::int32_t supplierB = 0;
    std::int32_t oolong = 0;     // 烏龍茶 A001
    std::int32_t greenTea = 0;   // 綠茶, no code
    std::int32_t coffee = 0;     // 咖啡 A003, unnamed category
    std::int32_t soda = 0;       // 汽水 A004, category gone, no branch rows
    std::int32_t juice = 0;      // 果汁 A005, total stock 0
    std::int32_t blackTea = 0;   // 紅茶 A006, never moved
};

using ReportArgument = std::variant<std::int32_t, std::string>;  // int32 or text

class ReportTest : public ::testing::Test {
protected:
    ReportTest();

    // Stores the shop of the fixture; the tests that need an empty database
    // do not call it.
    void seedShop();
    // Sends the report request and returns the reply body.
    std::string report(const std::string &name, const std::vector<ReportArgument> &arguments = {});
    ReplyReader reader(const std::string &name, const std::vector<ReportArgument> &arguments = {}) {
        return ReplyReader(report(name, arguments));
    }
    std::string oidText(std::int32_t oid) const { return std::to_string(oid); }

    TestServer server;
    std::unique_ptr<WWWconnection> client;
    std::int32_t clerk = 0;  // "王小明"
    ShopData shop;
};
