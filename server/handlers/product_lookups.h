#pragma once
// The product look-ups of the document windows: a product by barcode with
// its stock at a branch ("BS" for sales, "BP" for purchases) and a product's
// stock and cost for a transfer ("ProductShift"). Each answers Ok and the
// product summary, or Refused.
#include "common/protocol/www_connection.h"

#include <cstdint>

class zelboDatabase;

// Reads the barcode text. An empty barcode finds nothing. "BS" with branch 0
// gives the total quantity and the purchase cost; with a branch, the
// branch's quantity and the average cost; "BP" the branch's quantity and the
// purchase cost. A branch the product has no row for holds 0.
void replyBarcodeLookup(WWWconnection &connection, zelboDatabase &db, std::int32_t branch, bool forSale);

// Reads the sending and receiving branch: the quantity at the sending branch
// (0 without a row) and the average cost when the product has a row for the
// receiving branch (0 otherwise).
void replyTransferLookup(WWWconnection &connection, zelboDatabase &db, std::int32_t productOid);
