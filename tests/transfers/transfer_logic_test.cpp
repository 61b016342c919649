// The transfer windows' logic without a screen: the branch checks and save
// checks, the lines sent, the request bytes, and the requests against a real
// server (stock moves and moves back, a cancel the receiving branch can no
// longer pay for).
#include "client/documents/transfer_logic/transfer_checks.h"
#include "client/documents/transfer_logic/transfer_lines_out.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/listlogic/document_condition.h"
#include "common/records/record_access.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "tests/items/line_table.h"
#include "tests/server_support/shop_records.h"
#include "tests/server_support/test_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TransferChecks, BranchBoxesBeforeLinesAreEntered) {
    struct Case {
        const char *what;
        BranchBoxes boxes;
        BranchCheck byCode;
        BranchCheck byItems;
    };
    const BranchCheck goOn{};
    const BranchCheck lock{{}, false, true};
    const BranchCheck same{sameBranchMessage};
    const BranchCheck choose{chooseReceivingMessage, true};
    const Case cases[] = {
        {"receiving branch chosen", {0, 1, true}, lock, lock},
        {"nothing chosen yet", {0, -1, true}, choose, choose},
        {"the same branch twice", {1, 1, true}, same, same},
        {"receiving branch already fixed", {0, 1, false}, goOn, goOn},
        {"view mode: one name in each box", {0, 0, false}, goOn, same},
    };
    for (const Case &c : cases) {
        for (const auto &[got, want] : {std::pair{checkBranches(c.boxes), c.byCode},
                                        std::pair{checkBranchesForItems(c.boxes), c.byItems}}) {
            EXPECT_EQ(got.message, want.message) << c.what;
            EXPECT_EQ(got.focusTo, want.focusTo) << c.what;
            EXPECT_EQ(got.lockTo, want.lockTo) << c.what;
        }
    }
}

TEST(TransferChecks, SaveChecksInTheirOrder) {
    const std::pair<std::pair<int, BranchBoxes>, std::optional<QString>> cases[] = {
        {{0, {-1, -1}}, "請先輸入貨品."},
        {{3, {-1, 1}}, "未選擇由分行."},
        {{3, {0, -1}}, "未選擇調至分行."},
        {{3, {2, 2}}, "分行不能相同."},
        {{3, {0, 1, false}}, std::nullopt},
    };
    for (const auto &[input, problem] : cases)
        EXPECT_EQ(transferHeaderProblem(input.first, input.second), problem) << input.first;
}

LineTable transferGrid(const std::vector<QStringList> &rows) {
    LineTable grid(1, 5);
    for (const QStringList &row : rows) grid.setRow(grid.appendEmptyRow(), row);
    return grid;
}

TEST(TransferLinesOut, EveryRowWithAProductGoesAndEmptyRowsAreSkipped) {
    const LineTable grid = transferGrid({{"7", "P7", "2", "10", "筆"},
                                         {"", "", "", "", ""},
                                         {"9", "P9", "1,200.9", "3", "墨"},
                                         {"", "", "", "", ""}});
    const TransferLinesOut out = collectTransferLines(grid);
    EXPECT_TRUE(out.problem.isEmpty());
    EXPECT_EQ(out.lines, (std::vector<ShItem>{{2, 7}, {1200, 9}}));
    EXPECT_EQ(out.rows, (std::vector<int>{1, 3}));
}

TEST(TransferLinesOut, LinesThatMoveNothingAreRefused) {
    const std::pair<QString, QString> cases[] = {
        {"0", "貨品 '墨' 的數量必須大於 0."},
        {"-3", "貨品 '墨' 的數量必須大於 0."},
        {"0.9", "貨品 '墨' 的數量必須大於 0."},
        {"", "貨品 '墨' 的數量必須大於 0."},
        {"abc", "貨品 '墨' 的數量錯誤."},
        {"3000000000", "貨品 '墨' 的數量錯誤."},
    };
    for (const auto &[quantity, problem] : cases) {
        const LineTable grid = transferGrid({{"7", "P7", "2", "10", "筆"}, {"9", "P9", quantity, "3", "墨"}});
        EXPECT_EQ(collectTransferLines(grid).problem, problem) << quantity.toStdString();
    }
    EXPECT_EQ(collectTransferLines(transferGrid({{"", "P7", "2", "", ""}})).problem, "請先輸入貨品.");
}

TEST(TransferListCondition, ATransferShowsUnderEitherOfItsBranches) {
    DocumentFilters filters;
    filters.branchFields = {"from", "to"};
    const std::pair<std::pair<std::int32_t, std::string>, std::optional<std::string>> cases[] = {
        {{0, ""}, "and cancel=false"},
        {{12, ""}, "and (from=12 or to=12) and cancel=false"},
        {{12, " 41 "}, "and (from=12 or to=12) and id=41 and cancel=false"},
        {{0, "T41"}, std::nullopt},
    };
    for (const auto &[input, text] : cases) {
        filters.branch = input.first;
        filters.number = input.second;
        EXPECT_EQ(documentCondition(filters), text) << input.second;
    }
}

std::string bytesOf(const ClientRequest &request) { return std::string(request.body(), request.bodyLength()); }

std::string int32Bytes(std::int32_t value) {
    const auto u = std::uint32_t(value);
    return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
}

TEST(TransferRequests, InsertBytesAsSent) {
    using namespace std::string_literals;
    Shift two;
    two.transDate = 0x01020304;
    two.employee = 5;
    two.from = 6;
    two.to = 7;
    two.items = {{3, 20}, {1, 21}};
    Shift numbered;
    numbered.id = 41;
    numbered.transDate = -1;
    numbered.from = 0x0100;
    numbered.to = 2;
    const std::pair<Shift, std::string> cases[] = {
        {two, int32Bytes(0) + int32Bytes(0x01020304) + int32Bytes(5) + int32Bytes(6) + int32Bytes(7) + "\0"s +
                  int32Bytes(2) + int32Bytes(20) + int32Bytes(3) + int32Bytes(21) + int32Bytes(1)},
        {numbered, int32Bytes(41) + "\xFF\xFF\xFF\xFF"s + int32Bytes(0) + "\x00\x01\x00\x00"s + int32Bytes(2) +
                       "\0"s + int32Bytes(0)},
    };
    for (const auto &[transfer, header] : cases) {
        ClientRequest insert(Insert, "Shift");
        putTransfer(insert, transfer);
        EXPECT_EQ(bytesOf(insert), "Shift\0"s + header) << transfer.id;
    }
}

TEST(TransferRequests, CostsAsPlainDecimals) {
    const std::pair<float, const char *> cases[] = {
        {12.5f, "12.5"}, {10.0f, "10"}, {0.0f, "0"}, {1234567.0f, "1234567"}, {0.1f, "0.1"}, {0.0001f, "0.0001"},
    };
    for (const auto &[cost, text] : cases) EXPECT_EQ(plainCostText(cost), text) << cost;
}

// Two branches, a product held at the first.
class TransferRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<TestServer>(std::vector<HandlerArea>{[](RequestTable &table, zelboDatabase &db) {
            registerRecordHandlers(table, db);
            registerListHandler(table, db);
        }});
        server->withDatabase([&](zelboDatabase &db) {
            north = addBranch(db, "北倉", "N");
            south = addBranch(db, "南倉", "S");
            pen = addProduct(db, "原子筆", "P001", "4710001", 0, 12.5, {{north, 30, 0}, {south, 0, 0}});
        });
        connection = server->login();
    }

    Shift transfer(std::int32_t from, std::int32_t to, std::int32_t quantity) const {
        Shift shift;
        shift.from = from;
        shift.to = to;
        shift.employee = server->adminOid();
        shift.items = {{quantity, pen}};
        return shift;
    }

    std::int32_t stockAt(std::int32_t branch) {
        Product product;
        server->withDatabase([&](zelboDatabase &db) { loadRecord(db, pen, product); });
        for (const BranchInfo &row : product.branchInfos)
            if (row.branch == branch) return row.quantity;
        return -1;
    }

    std::unique_ptr<TestServer> server;
    std::unique_ptr<WWWconnection> connection;
    std::int32_t north = 0;
    std::int32_t south = 0;
    std::int32_t pen = 0;
};

TEST_F(TransferRoundTrip, ATransferMovesStockAndItsCancelMovesItBack) {
    const InsertedTransfer inserted = insertTransfer(*connection, transfer(north, south, 12));
    ASSERT_TRUE(inserted.stored()) << inserted.text.toStdString();
    EXPECT_EQ(inserted.text, "TN0");
    EXPECT_EQ(stockAt(north), 18);
    EXPECT_EQ(stockAt(south), 12);

    const std::optional<Shift> read = getTransfer(*connection, inserted.status);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->from, north);
    EXPECT_EQ(read->to, south);
    EXPECT_EQ(read->employee, server->adminOid());
    EXPECT_EQ(listTransferLines(*connection, inserted.status),
              (std::vector<QStringList>{{QString::number(pen), "P001", "12", "12.50", "原子筆"}}));

    EXPECT_TRUE(cancelTransfer(*connection, inserted.status, server->adminOid()));
    EXPECT_EQ(stockAt(north), 30);
    EXPECT_EQ(stockAt(south), 0);
    EXPECT_TRUE(getTransfer(*connection, inserted.status)->cancel);
    EXPECT_FALSE(cancelTransfer(*connection, inserted.status, server->adminOid())) << "cancelled twice";
}

TEST_F(TransferRoundTrip, GoodsThatLeftTheReceivingBranchKeepTheTransfer) {
    const InsertedTransfer there = insertTransfer(*connection, transfer(north, south, 10));
    ASSERT_TRUE(there.stored());
    const InsertedTransfer onwards = insertTransfer(*connection, transfer(south, north, 4));
    ASSERT_TRUE(onwards.stored());
    EXPECT_EQ(stockAt(south), 6);

    EXPECT_FALSE(cancelTransfer(*connection, there.status, server->adminOid()));
    EXPECT_EQ(stockAt(north), 24);
    EXPECT_EQ(stockAt(south), 6);
    EXPECT_FALSE(getTransfer(*connection, there.status)->cancel);
}

TEST_F(TransferRoundTrip, AShortageIsRefusedWithItsText) {
    const InsertedTransfer refused = insertTransfer(*connection, transfer(north, south, 31));
    EXPECT_FALSE(refused.stored());
    EXPECT_EQ(refused.text, "原子筆 沒有足夠庫存");
    EXPECT_EQ(stockAt(north), 30);
    EXPECT_FALSE(getTransfer(*connection, 999));
}

}  // namespace
