/*
 * Builds the B_PRODUCT request, reads its reply into movements plus the present quantity, and
 * turns these into a grid with a running balance. A window sends productMovementRequest and reads
 * the reply with readProductMovementReply. When laterMovementsRequest gives a second request,
 * quantityBeforeMovements on that reply yields the closing quantity that movementTable needs.
 */
#include "client/reports/core/movement_report.h"

#include "client/reports/core/report_dates.h"
#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"

#include <algorithm>
#include <limits>

ReportRequest productMovementRequest(std::int32_t product, std::int32_t branch, DateRange range) {
    return {"B_PRODUCT", {product, branch, range.from, range.to}};
}

MovementReply readProductMovementReply(WWWconnection &reply) {
    MovementReply result;
    // A zero stamp ends the list, and the int32 read right after it is the present quantity.
    for (std::int32_t stamp = getInt32(reply); stamp != 0; stamp = getInt32(reply)) {
        Movement movement;
        movement.stamp = stamp;
        movement.kind = getText(reply);
        movement.number = getText(reply);
        movement.quantity = getInt32(reply);
        result.movements.push_back(std::move(movement));
    }
    result.presentQuantity = getInt32(reply);
    return result;
}

std::optional<ReportRequest> laterMovementsRequest(std::int32_t product, std::int32_t branch, std::int32_t to,
                                                   std::int32_t now) {
    if (to >= now) return std::nullopt;
    // Up to the end of time, not the client's clock: the server stamps its
    // documents with its own.
    return productMovementRequest(product, branch, {to + 1, std::numeric_limits<std::int32_t>::max()});
}

std::int64_t quantityBeforeMovements(const MovementReply &later) {
    std::int64_t quantity = later.presentQuantity;
    // Each later movement is undone: a present quantity of 50 with later movements +10 and -4
    // gives 50 - 10 + 4 = 44.
    for (const Movement &movement : later.movements) quantity -= movement.quantity;
    return quantity;
}

ReportTable movementTable(MovementReply reply, std::int64_t closingQuantity) {
    ReportTable table({"出入日期", "出入類別", "出入編號", "數量", "結餘", "D"}, {130, 300, 100, 100, 100, 0}, 2);
    table.numbersAfterLastLeft();
    table.numeric[5] = false;
    std::stable_sort(reply.movements.begin(), reply.movements.end(),
                     [](const Movement &a, const Movement &b) { return a.stamp < b.stamp; });
    // Balances from the last movement backwards.
    std::vector<std::int64_t> balances(reply.movements.size());
    std::int64_t balance = closingQuantity;
    // Walks backwards, because only the last balance is known. Each row's balance is the quantity
    // after that row, and subtracting the row's own quantity gives the balance of the row before.
    // A closing quantity of 20 with quantities +5 and -3 shows 20 on row 1 and 23 on row 0.
    for (std::size_t k = reply.movements.size(); k-- > 0;) {
        balances[k] = balance;
        balance -= reply.movements[k].quantity;
    }
    for (std::size_t k = 0; k < reply.movements.size(); ++k) {
        Movement &movement = reply.movements[k];
        table.addRow({shortDateMinuteText(movement.stamp), std::move(movement.kind), std::move(movement.number),
                      formatNumber(movement.quantity, true, -1), formatNumber(static_cast<double>(balances[k]), true, -1),
                      std::to_string(movement.stamp)});
    }
    return table;
}
