#pragma once
// The fields of report rows. Texts are UTF-8 here and Big5 on the wire; a list
// of rows that begin with a text ends with the empty text, so a first column
// never goes out empty.
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <string_view>

// Sent in place of an empty first column ("BLANK").
extern const char *const blankText;

void putRowText(WWWconnection &connection, std::string_view utf8);
// The first field of a row: "BLANK" when the text is empty.
void putFirstColumnText(WWWconnection &connection, std::string_view utf8);
// formatNumber(value, brief true, decimals -1).
void putNumberText(WWWconnection &connection, double value);
// The decimal digits of an integer, no separators (oids and counts).
void putDecimalText(WWWconnection &connection, std::int64_t value);
// Ends a list of rows that begin with a text.
void putEndOfList(WWWconnection &connection);

// "總數 (<rows>):", the label of a totals row.
std::string rowCountLabel(std::int64_t rows);
