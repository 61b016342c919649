#pragma once
// The texts of List rows, formatted as the client grids show them, and the
// end mark that closes a list.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>

// Decimal, as the client reads an oid back.
std::string oidText(std::int32_t oid);
// Thousands separators, at most two decimals, "0" below 0.0001.
std::string amountText(double value);
// Two decimals, no separators.
std::string costText(double value);
// "是" or "否".
std::string flagText(bool value);

// One empty text: a client reads rows until a row begins with it.
void putEndMark(WWWconnection &connection);
