#pragma once
// Posting one document line into its product: the product's total quantity,
// its row for the branch concerned and, for receipts, its moving-average
// cost, its purchase cost and, at a new price, its version. Each refusal
// leaves this line unposted; earlier lines of the same request stay posted
// until the caller rolls back.
#include "common/records/document_records.h"
#include "common/records/master_records.h"
#include "server/postings/posting_result.h"

#include <cstdint>

class zelboDatabase;

// Goods received into `branch`: quantity up, price blended into the average,
// `purchaseCost` := price. A price other than the stored purchase cost raises
// the product's version, so that a product dialog that read the older price
// cannot save it back. A negative line (a return to the supplier) is
// refused with the shortfall when it would leave the branch row below 0.
// Also refused for a price that is not a number or a quantity outside int32.
PostingResult postPurchaseLine(zelboDatabase &db, std::int32_t branch, const PItem &line);

// Goods issued from `branch`: sets the line's `cost` to the average (which
// does not change). Refused with the shortfall when the branch row holds
// less than the line; a product without a row for the branch is not checked.
PostingResult postSalesLine(zelboDatabase &db, std::int32_t branch, SItem &line);

// Goods moved from `from` to `to` over every row of the product; the totals
// and the average do not change. Refused for a quantity of 0 or less and
// when the sending row holds less than the line.
PostingResult postTransferLine(zelboDatabase &db, std::int32_t from, std::int32_t to, const ShItem &line);

// Rows of a transfer in both directions: takes `quantity` out of every row of
// `source` (refusing when one holds less) and adds it to every row of
// `destination`, in row order. The rows are changed in `product` only.
PostingResult moveBetweenRows(Product &product, std::int32_t source, std::int32_t destination,
                              std::int32_t quantity);
