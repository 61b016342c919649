#pragma once
// The number users know a record by: a document's number (its branch's
// prefix and its id), a master record's code; empty for the rest (staff
// messages, adjustments, the label settings) and for a record not found.
#include <cstdint>
#include <string>
#include <string_view>

class zelboDatabase;

std::string recordNumber(zelboDatabase &db, std::string_view table, std::int32_t oid);
