#pragma once
// Document numbers: each branch keeps three counters (`poId`, `soId`,
// `shiftId`). A new document takes the counter's value as its `id` and the
// counter moves on by one; a refused request gives the number back through
// the rollback of its transaction.
#include "common/records/document_records.h"
#include "server/postings/posting_result.h"

#include <cstdint>
#include <string>
#include <string_view>

class zelboDatabase;

// The number users see: the branch's prefix text, then the decimal id.
std::string documentNumber(std::string_view prefix, std::int32_t id);

// Purchase order: its supplier and branch must exist (missingRecord).
PostingResult assignNumber(zelboDatabase &db, PO &order);
// Sales order: its branch must exist; the customer may be null (walk-in).
PostingResult assignNumber(zelboDatabase &db, SO &order);
// Transfer: both branches must exist; the number is the sending branch's.
PostingResult assignNumber(zelboDatabase &db, Shift &transfer);
