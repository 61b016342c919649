#pragma once
// A text column of a referenced record, for the names and codes a List row
// shows. A reference that leads nowhere gives an empty text.
#include <cstdint>
#include <string>
#include <string_view>

class zelboDatabase;

// `table` and `column` are names of the program, never outside text.
std::string referencedText(zelboDatabase &database, std::string_view table, std::string_view column,
                           std::int32_t oid);
