/*
 * Formats the texts of List rows as the client grids show them and writes the empty text that ends
 * a list. Each formatter is a single call into the number-text helpers or a choice between two
 * fixed words.
 */
#include "server/list/list_texts.h"

#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"


std::string oidText(std::int32_t oid) { return std::to_string(oid); }

std::string amountText(double value) { return formatNumber(value, true, -1); }

std::string costText(double value) { return formatDecimals(value, defaultDecimals); }

std::string flagText(bool value) { return value ? "是" : "否"; }

void putEndMark(WWWconnection &connection) { putString(connection, ""); }
