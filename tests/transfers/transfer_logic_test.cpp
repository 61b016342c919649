// The transfer windows' logic without a screen: the branch checks and save
// checks, the list condition, the request bytes, and the requests against a
// real server (stock moves and its cancel moves it back, a shortage).
#include "client/documents/items/transfer_lines.h"
#include "client/documents/transfer_logic/transfer_checks.h"
#include "client/documents/transfer_logic/transfer_requests.h"
#include "client/shell/listlogic/document_condition.h"
#include "client/shell/lists/record_requests.h"
#include "tests/items/line_table.h"
#include "tests/transfers/transfer_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both branch checks run on each case. They differ only when the two boxes hold the same index and
// are not editable (view mode): the plain check lets that pass, while the check made before
// entering lines reports the same branch.
TEST(TransferChecks, BranchBoxesBeforeLinesAreEntered) {
    struct Case {
        const char *what;
        BranchBoxes boxes;
        BranchCheck byCode;
        BranchCheck byItems;
    };
    // A BranchCheck holds a message, whether focus should move, and whether the boxes should be
    // locked, in that order. `goOn` has none of these, and `lock` only locks.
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
    // Each case pairs a line count and branch boxes with the first problem found. The first case
    // lacks both branches yet reports only the missing goods, so the goods check comes first, then
    // sending, then receiving, then sameness.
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

// A table with one title row and five columns, to which each given row is appended below. The data
// rows are therefore 1, 2 and 3.
LineTable transferGrid(const std::vector<QStringList> &rows) {
    LineTable grid(1, 5);
    for (const QStringList &row : rows) grid.setRow(grid.appendEmptyRow(), row);
    return grid;
}

// Column 2 is the quantity and column 4 the name used in the message. Row 2 has a quantity of "0"
// but no product and is never reported, so only row 3 can be. "1,200" counts as a positive
// quantity despite its separator.
TEST(TransferChecks, EveryLineMovesAtLeastOneUnit) {
    const std::pair<QString, std::optional<int>> cases[] = {
        {"1", std::nullopt}, {"1,200", std::nullopt}, {"0", 3}, {"-3", 3},
        // No quantity at all: left to the line reading, which names the cell.
        {"0.9", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto &[quantity, row] : cases) {
        const LineTable grid = transferGrid({{"7", "P7", "2", "10", "筆"}, {"", "", "0", "", ""},
                                             {"9", "P9", quantity, "3", "墨"}});
        const std::optional<LineProblem> problem = lineMovingNothing(grid, 2, 4);
        EXPECT_EQ(problem.has_value(), row.has_value()) << quantity.toStdString();
        if (problem && row) {
            EXPECT_EQ(problem->row, *row);
            EXPECT_EQ(problem->message, "貨品 '墨' 的數量必須大於 0.");
        }
    }
}

// Branch 0 adds no branch clause. The number is trimmed, so " 41 " becomes id=41. "T41" is not a
// number, and the whole condition is refused with nullopt rather than matching nothing.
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

// The length is passed explicitly, so the zero bytes inside the body are kept.
std::string bytesOf(const ClientRequest &request) { return std::string(request.body(), request.bodyLength()); }

// Writes the value low byte first. For example, 0x01020304 gives the bytes 04 03 02 01.
std::string int32Bytes(std::int32_t value) {
    const auto u = std::uint32_t(value);
    return {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
}

// After the table name "Shift" and its zero byte, the body holds id, date, employee, from and to
// as four-byte values. One zero byte follows, then the line count. Each line sends its product
// before its quantity, so the line {3, 20} is sent as 20 and then 3.
TEST(TransferRequests, InsertBytesAsSent) {
    using namespace std::string_literals;
    Shift two;
    two.transDate = 0x01020304;
    two.employee = 5;
    two.from = 6;
    two.to = 7;
    two.items = {{3, 20}, {1, 21}};
    // Fields left at their defaults are sent as 0. Date -1 fills all four bytes with 0xFF, from
    // 0x0100 shows the low byte first, and no lines gives a count of 0.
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
        // The `s` literal keeps the zero after "Shift", which a plain string literal would end on.
        EXPECT_EQ(bytesOf(insert), "Shift\0"s + header) << transfer.id;
    }
}

using TransferRoundTrip = TransferWindowTest;

// Moving 12 of the 30 pens leaves 18 at north and 12 at south. The server fills in the employee
// with the admin, although `pens` leaves it unset. A line reads as product oid, code, quantity,
// value to two decimals, and name.
TEST_F(TransferRoundTrip, ATransferMovesStockAndItsCancelMovesItBack) {
    const InsertedTransfer inserted = insertTransfer(*connection, pens(north, south, 12));
    ASSERT_TRUE(inserted.stored()) << inserted.text.toStdString();
    EXPECT_EQ(inserted.text, "TN0");
    EXPECT_EQ(stockAt(pen, north), 18);
    EXPECT_EQ(stockAt(pen, south), 12);

    const std::optional<Shift> read = getTransfer(*connection, inserted.status);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->from, north);
    EXPECT_EQ(read->to, south);
    EXPECT_EQ(read->employee, server->adminOid());
    EXPECT_EQ(listTransferLines(*connection, inserted.status),
              (std::vector<QStringList>{{QString::number(pen), "P001", "12", "12.50", "原子筆"}}));

    EXPECT_TRUE(cancelDocumentRecord(*connection, "Shift", inserted.status, server->adminOid()).status == Ok);
    EXPECT_EQ(stockAt(pen, north), 30);
    EXPECT_EQ(stockAt(pen, south), 0);
    EXPECT_TRUE(getTransfer(*connection, inserted.status)->cancel);
    // A second cancel of the same transfer is refused, so the stock cannot be moved back twice.
    EXPECT_FALSE(cancelDocumentRecord(*connection, "Shift", inserted.status, server->adminOid()).status == Ok) << "cancelled twice";
}

TEST_F(TransferRoundTrip, AStoredValueShowsInTheFormOfTheOrderPrices) {
    // 1234567.88f is stored as the nearest float, 1234567.875, because floats this large step by
    // 0.125. Rounded to two places, it shows as 1,234,567.88, the same as briefNumber gives.
    const std::int32_t tea = addProduct("P003", "茶葉", "4710003", 1234567.88f, 10);
    Shift transfer;
    transfer.from = north;
    transfer.to = south;
    transfer.items = {{2, tea}};
    const InsertedTransfer inserted = insertTransfer(*connection, transfer);
    ASSERT_TRUE(inserted.stored()) << inserted.text.toStdString();
    const std::vector<QStringList> lines = listTransferLines(*connection, inserted.status);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value(TransferColumn::value), briefNumber(1234567.88f));
    EXPECT_EQ(lines[0].value(TransferColumn::value), "1,234,567.88");
}

TEST_F(TransferRoundTrip, AShortageIsRefusedWithItsText) {
    // 31 pens is one more than north holds, so nothing is stored and the stock stays at 30.
    // Reading an oid that no transfer was stored under gives no transfer.
    const InsertedTransfer refused = insertTransfer(*connection, pens(north, south, 31));
    EXPECT_FALSE(refused.stored());
    EXPECT_EQ(refused.text, "原子筆 沒有足夠庫存");
    EXPECT_EQ(stockAt(pen, north), 30);
    EXPECT_FALSE(getTransfer(*connection, 999));
}

}  // namespace

