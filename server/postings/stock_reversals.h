#pragma once
// Taking a document's postings out again, before it is cancelled or (purchase
// and sales orders) changed. A cancelled document is refused; a reversal that
// would take a branch row below 0 is refused at that line, possibly after
// earlier lines were reversed, so the caller rolls back.
#include "common/records/document_records.h"
#include "server/postings/posting_result.h"

class zelboDatabase;

// Takes each line's goods out of the order's branch and its price out of the
// average (0 once nothing remains). `purchaseCost` is not restored.
PostingResult reverseStock(zelboDatabase &db, const PO &order);
// Puts each line's goods back into the order's branch at the cost they left with.
PostingResult reverseStock(zelboDatabase &db, const SO &order);
// Moves each line's goods back from the receiving to the sending branch.
PostingResult reverseStock(zelboDatabase &db, const Shift &transfer);
// Undoes the change at its branch; its cost leaves the average while stock
// remains, otherwise the average stays as it is.
PostingResult reverseStock(zelboDatabase &db, const Stock &adjustment);
