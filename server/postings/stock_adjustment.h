#pragma once
// A stock adjustment: a signed change of one product's quantity at one
// branch, valued at the product's average cost (its purchase cost while the
// average is 0). The average itself does not change.
#include "common/records/document_records.h"
#include "server/postings/posting_result.h"

class zelboDatabase;

// Posts the adjustment and sets its `cost`. Refused, with nothing stored,
// when the product or branch does not exist, when the branch row would fall
// below 0, or when a quantity would leave int32.
PostingResult checkInsert(zelboDatabase &db, Stock &adjustment);
