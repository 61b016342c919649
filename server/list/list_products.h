#pragma once
// The columns of a product page for the List request's branch field: oid,
// id, barcode, name, the cost shown, the quantity shown (NULL without a row
// at the branch), the total quantity and the average cost.
#include "common/db/sql_value.h"
#include "server/list/list_paging.h"

#include <cstdint>

SqlQuery productListColumns(std::int32_t branch);
// The records of a product page: those matching `where`, by name, with the
// join to their rows at the branch.
ListSelection productListSelection(SqlQuery where, std::int32_t branch);
