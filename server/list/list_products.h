#pragma once
// The columns of a product page: oid, id, barcode, name, average cost,
// purchase cost, total quantity, then the quantity at `branch` (NULL without
// a row there, and always for branch 0).
#include "common/db/sql_value.h"
#include "server/list/list_paging.h"

#include <cstdint>

SqlQuery productListColumns(std::int64_t branch);
// The records of a product page: those matching `where`, by name, with the
// join to their rows at `branch`.
ListSelection productListSelection(SqlQuery where, std::int64_t branch);
