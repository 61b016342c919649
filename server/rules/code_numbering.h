#pragma once
// Codes for master records that arrive without one. The next code is the
// largest code made only of digits, read as a number, plus one; codes with
// letters are passed over, and with no numeric code at all numbering starts
// at the table's first code.
#include <string>
#include <string_view>

class zelboDatabase;

// First codes: products, suppliers and customers count from 1001;
// categories and branches from 101.
inline constexpr std::string_view firstRecordCode = "1001";
inline constexpr std::string_view firstGroupCode = "101";

// `table` is a table name of the program, never outside text.
std::string nextCode(zelboDatabase &db, std::string_view table, std::string_view firstCode);

// Gives an empty `id` the next code; a filled one stays as it is.
void numberEmptyCode(zelboDatabase &db, std::string &id, std::string_view table,
                     std::string_view firstCode);

// A decimal text plus one, of any length: "999" -> "1000", "0099" -> "100".
std::string incrementDecimal(std::string_view digits);
