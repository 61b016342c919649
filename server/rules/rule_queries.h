#pragma once
// The look-ups the record rules are made of. Table and column names are the
// program's own; every value is bound.
#include <cstdint>
#include <string_view>

class zelboDatabase;

// True when `table` holds a record with this oid (0 names none).
bool recordExists(zelboDatabase &db, std::string_view table, std::int32_t oid);

// True when some record of `table` refers to `oid` through `column`.
bool isReferenced(zelboDatabase &db, std::string_view table, std::string_view column,
                  std::int32_t oid);

// True when a record of `table` other than the one with `ownOid` holds
// exactly `value` in `column` (pass 0 for a record not stored yet).
bool valueTaken(zelboDatabase &db, std::string_view table, std::string_view column,
                std::string_view value, std::int32_t ownOid);
