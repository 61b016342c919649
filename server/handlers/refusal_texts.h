#pragma once
// The texts that follow Refused in the replies of the document requests; the
// client windows show them as they stand.
#include "common/core/amount_bounds.h"
#include "server/postings/posting_result.h"

#include <string>

inline constexpr const char *supplierOrBranchMissingText = "找不到供應商或分店.";
inline constexpr const char *branchOrPaymentMissingText = "找不到分店或付款方式.";
inline constexpr const char *cannotChangeText = "無法更改.";
inline constexpr const char *noRightText = "沒有權限.";
inline constexpr const char *alreadyCancelledText = "單據已注銷.";
// A quantity, price or cost the system cannot hold or show.
inline constexpr const char *outOfRangeText = amountOutOfRangeText;

// "<name> 沒有足夠庫存, 欠<n>件": a sales line, a return to the supplier or an
// adjustment that would take more than the branch holds.
std::string saleShortageText(const PostingResult &refused);
// Why a purchase order cannot be changed: "無法更改." alone, or followed by
// the shortage when its goods have moved on or a new line would take more
// than the branch holds ("無法更改. <name> 沒有足夠庫存, 欠<n>件").
std::string purchaseChangeRefusalText(const PostingResult &refused);
// "<name> 沒有足夠庫存": a transfer line short of stock, or a changed sales
// order whose new line is.
std::string shortageText(const PostingResult &refused);
// A refused line that was not short: a quantity of 0 or below in a transfer,
// or a quantity, price or counter the system cannot hold.
std::string lineRefusalText(const PostingResult &refused);
