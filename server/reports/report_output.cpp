/*
 * Writes the fields of report rows through the wire primitives. Texts go through putText, and
 * numbers and integers go as strings through putString. The empty string marks the end of a list,
 * which is why putFirstColumnText swaps an empty text for blankText.
 */
#include "server/reports/report_output.h"

#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"

const char *const blankText = "BLANK";

void putRowText(WWWconnection &connection, std::string_view utf8) { putText(connection, utf8); }

void putFirstColumnText(WWWconnection &connection, std::string_view utf8) {
    putText(connection, utf8.empty() ? std::string_view(blankText) : utf8);
}

void putNumberText(WWWconnection &connection, double value) {
    putString(connection, formatNumber(value, true, -1));
}

void putDecimalText(WWWconnection &connection, std::int64_t value) {
    putString(connection, std::to_string(value));
}

void putEndOfList(WWWconnection &connection) { putString(connection, ""); }

std::string rowCountLabel(std::int64_t rows) { return "總數 (" + std::to_string(rows) + "):"; }

