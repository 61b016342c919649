#pragma once
// Every movement of one product in one warehouse between two dates, in time
// order, with the warehouse's quantity after each movement (B_PRODUCT).
//
// The server sends the movements of the range and the present quantity. The
// balance after the last movement of the range is the present quantity less
// every movement after the range's end, so for an end date in the past the
// window asks a second time for the movements from the end date on.
#include "client/reports/core/report_request.h"
#include "common/protocol/www_connection.h"
#include "client/reports/core/report_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Movement {
    std::int32_t stamp = 0;
    std::string kind;
    std::string number;
    std::int32_t quantity = 0;  // negative for goods going out
};

struct MovementReply {
    std::vector<Movement> movements;
    std::int32_t presentQuantity = 0;
};

ReportRequest productMovementRequest(std::int32_t product, std::int32_t branch, DateRange range);
MovementReply readProductMovementReply(WWWconnection &reply);

// The request for the movements after `to`, or nothing when `to` is not
// before `now` (the first reply then holds every movement up to now).
std::optional<ReportRequest> laterMovementsRequest(std::int32_t product, std::int32_t branch, std::int32_t to,
                                                   std::int32_t now);
// The warehouse's quantity at the range's end: the present quantity of the
// reply to laterMovementsRequest less the movements it lists.
std::int64_t quantityBeforeMovements(const MovementReply &later);

// Columns: date and time, kind, number, quantity, balance, and the stamp in a
// hidden column "D". Rows in time order (equal stamps keep the server's
// order); the last row's balance is `closingQuantity`, each earlier one is
// worked back from it. No rows: the header alone.
ReportTable movementTable(MovementReply reply, std::int64_t closingQuantity);
