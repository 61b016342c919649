#include "server/list/list_texts.h"

#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"

#include <charconv>
#include <limits>

std::string oidText(std::int32_t oid) { return std::to_string(oid); }

std::string amountText(double value) { return formatNumber(value, true, -1); }

std::string costText(double value) { return formatDecimals(value, defaultDecimals); }

std::string exactCostText(double value) {
    // Enough room for the longest double written out in full.
    char text[std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::max_digits10 + 8];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

std::string flagText(bool value) { return value ? "是" : "否"; }

void putEndMark(WWWconnection &connection) { putString(connection, ""); }
