#include "server/postings/document_numbering.h"

#include "common/records/record_access.h"

#include <limits>

namespace {

// Takes the counter's value for the document and stores the branch with the
// counter moved on. A counter at the top of int32 has no next number.
PostingResult takeNumber(zelboDatabase &db, Branch &branch, std::int32_t Branch::*counter, std::int32_t &id) {
    if (branch.*counter == std::numeric_limits<std::int32_t>::max())
        return PostingResult::refused(PostingRefusal::outOfRange);
    id = branch.*counter;
    ++(branch.*counter);
    updateRecord(db, branch);
    return PostingResult::done();
}

}  // namespace

std::string documentNumber(std::string_view prefix, std::int32_t id) {
    std::string number(prefix);
    number += std::to_string(id);
    return number;
}

PostingResult assignNumber(zelboDatabase &db, PO &order) {
    Supplier supplier;
    Branch branch;
    if (!loadRecord(db, order.supplier, supplier) || !loadRecord(db, order.branch, branch))
        return PostingResult::refused(PostingRefusal::missingRecord);
    return takeNumber(db, branch, &Branch::poId, order.id);
}

PostingResult assignNumber(zelboDatabase &db, SO &order) {
    Branch branch;
    if (!loadRecord(db, order.branch, branch)) return PostingResult::refused(PostingRefusal::missingRecord);
    return takeNumber(db, branch, &Branch::soId, order.id);
}

PostingResult assignNumber(zelboDatabase &db, Shift &transfer) {
    Branch receiving;
    Branch sending;
    if (!loadRecord(db, transfer.to, receiving) || !loadRecord(db, transfer.from, sending))
        return PostingResult::refused(PostingRefusal::missingRecord);
    return takeNumber(db, sending, &Branch::shiftId, transfer.id);
}
