// Product movements: time order and balances worked back from the closing
// quantity.
#include "client/reports/core/movement_report.h"
#include "client/reports/core/report_dates.h"
#include "tests/client_reports/reply_bytes.h"

#include <gtest/gtest.h>

#include <limits>

// Each movement is an int32 stamp, kind, number and int32 quantity. A zero stamp ends the list,
// and the int32 after it is the present quantity, 50.
TEST(Movements, RowsInTimeOrderWithBalancesBackFromTheClosingQuantity) {
    ReplyBytes reply;
    reply.int32(2000).text("出貨").text("SA2").int32(-3);
    reply.int32(1000).text("入貨").text("PA1").int32(10);
    reply.int32(2000).text("存貨更正").text("").int32(1);
    reply.int32(0).int32(50);
    const MovementReply movements = readProductMovementReply(reply.reply());
    ASSERT_EQ(movements.movements.size(), 3u);
    EXPECT_EQ(movements.presentQuantity, 50);

    // Balances work back from the closing quantity passed here, 20, not the reply's 50. The last
    // row is 20, then 20−1=19 before it, then 19−(−3)=22, and 22 is the balance after the +10.
    const ReportTable table = movementTable(movements, 20);
    ASSERT_EQ(table.rowCount(), 4);
    // The sixth column, D, holds the raw stamp; its width of 0 keeps it hidden.
    EXPECT_EQ(table.rows[0], (ReportRow{"出入日期", "出入類別", "出入編號", "數量", "結餘", "D"}));
    EXPECT_EQ(table.rows[1], (ReportRow{shortDateMinuteText(1000), "入貨", "PA1", "10", "22", "1000"}));
    // Equal stamps keep the server's order.
    EXPECT_EQ(table.rows[2], (ReportRow{shortDateMinuteText(2000), "出貨", "SA2", "-3", "19", "2000"}));
    EXPECT_EQ(table.rows[3], (ReportRow{shortDateMinuteText(2000), "存貨更正", "", "1", "20", "2000"}));
    EXPECT_FALSE(table.totalsRow);
    EXPECT_EQ(table.widths[5], 0);
}

// A reply that is only the zero stamp and the quantity gives just the header row, and that row is
// not fixed.
TEST(Movements, NoMovementLeavesTheHeaderAlone) {
    ReplyBytes reply;
    reply.int32(0).int32(7);
    const ReportTable table = movementTable(readProductMovementReply(reply.reply()), 7);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_FALSE(table.headerFixed());
}

// No request is made when the end date equals the present one. Otherwise B_PRODUCT is asked for
// from the day after the end to the int32 maximum. The later movements come off the present
// quantity: 40 − (−5) − 15 = 30.
TEST(Movements, PastEndDateTakesLaterMovementsOffThePresentQuantity) {
    EXPECT_FALSE(laterMovementsRequest(5, 6, 2000, 2000));
    const std::optional<ReportRequest> later = laterMovementsRequest(5, 6, 2000, 3000);
    ASSERT_TRUE(later);
    EXPECT_EQ(*later, (ReportRequest{"B_PRODUCT", {5, 6, 2001, std::numeric_limits<std::int32_t>::max()}}));

    MovementReply afterEnd;
    afterEnd.presentQuantity = 40;
    afterEnd.movements = {{2500, "出貨", "SA3", -5}, {2600, "入貨", "PA4", 15}};
    EXPECT_EQ(quantityBeforeMovements(afterEnd), 30);
}
