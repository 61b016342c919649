#include "server/postings/document_numbering.h"

#include "common/db/sql_statement.h"
#include "common/records/record_access.h"

#include <limits>

namespace {

// One of a branch's three document counters: its member and its column.
struct Counter {
    std::int32_t Branch::*member;
    const char *column;
};
constexpr Counter poCounter{&Branch::poId, "poId"};
constexpr Counter soCounter{&Branch::soId, "soId"};
constexpr Counter shiftCounter{&Branch::shiftId, "shiftId"};

// Takes the counter's value for the document and stores the counter moved
// on, and nothing else of the branch: rewriting its indexed name and code
// would write their index pages with every document. A counter at the top
// of int32 has no next number.
PostingResult takeNumber(zelboDatabase &db, Branch &branch, const Counter &counter, std::int32_t &id) {
    if (branch.*counter.member == std::numeric_limits<std::int32_t>::max())
        return PostingResult::refused(PostingRefusal::outOfRange);
    id = branch.*counter.member;
    ++(branch.*counter.member);
    SqlStatement store(db, std::string("UPDATE Branch SET ") + counter.column + " = ? WHERE oid = ?");
    store.bindAll(branch.*counter.member, branch.oid).run();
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
    return takeNumber(db, branch, poCounter, order.id);
}

PostingResult assignNumber(zelboDatabase &db, SO &order) {
    Branch branch;
    if (!loadRecord(db, order.branch, branch)) return PostingResult::refused(PostingRefusal::missingRecord);
    return takeNumber(db, branch, soCounter, order.id);
}

PostingResult assignNumber(zelboDatabase &db, Shift &transfer) {
    Branch receiving;
    Branch sending;
    if (!loadRecord(db, transfer.to, receiving) || !loadRecord(db, transfer.from, sending))
        return PostingResult::refused(PostingRefusal::missingRecord);
    return takeNumber(db, sending, shiftCounter, transfer.id);
}
