#pragma once
// Small look-ups several reports share.
#include "common/db/zelbo_database.h"

#include <cstdint>

bool productExists(zelboDatabase &database, std::int32_t oid);
