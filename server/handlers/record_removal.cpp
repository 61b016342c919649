/*
 * Carries out deletes of master records and staff messages, and cancels documents; each answers a
 * status plus an optional refusal text. A master delete goes through removeAfterRule, which loads
 * the record, checks the session's right to remove it, checks the table's delete rule, and only
 * then removes it. A document goes through cancelDocument, which reverses its stock postings and
 * rolls the database back before answering when the reversal is refused.
 */
#include "server/handlers/record_removal.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/records/record_access.h"
#include "common/records/rights_held.h"
#include "server/handlers/refusal_texts.h"
#include "server/postings/stock_reversals.h"
#include "server/rules/master_rules.h"

namespace {

// Every record type except Employee passes the right check. For an Employee, overload resolution
// prefers the non-template overload below.
template <class T>
bool mayRemove(const ChangeRequest &, const T &) { return true; }

bool mayRemove(const ChangeRequest &request, const Employee &employee) {
    return mayRemoveEmployee(request.actor, employee);
}

template <class T>
DeleteReply removeAfterRule(ChangeRequest &request, std::int32_t key) {
    T stored;
    // A missing key, a missing right or a refused delete rule each answer Refused before
    // removeRecord runs; only the missing right carries a text.
    if (!loadRecord(request.db, key, stored)) return {Refused, {}};
    if (!mayRemove(request, stored)) return {Refused, noRightText};
    if (!checkDelete(request.db, stored)) return {Refused, {}};
    removeRecord(request.db, stored);
    return {Ok, {}};
}

std::string cancelRefusalText(const PostingResult &refused) {
    switch (refused.refusal) {
    case PostingRefusal::cancelled: return alreadyCancelledText;
    case PostingRefusal::shortage: return saleShortageText(refused);
    default: return {};
    }
}

template <class Document>
DeleteReply cancelDocument(ChangeRequest &request, std::int32_t key) {
    Document document;
    if (!loadRecord(request.db, key, document)) return {Refused, {}};
    // The stock is reversed before the record is flagged, so a refused reversal is undone by the
    // rollback and the cancel flag is never written.
    if (const PostingResult reversed = reverseStock(request.db, document); !reversed) {
        request.db.rollback();
        return {Refused, cancelRefusalText(reversed)};
    }
    document.cancel = true;
    document.employee = request.actor.oid;
    updateRecord(request.db, document);
    return {Ok, {}};
}

}  // namespace

DeleteReply deleteMaster(ChangeRequest &request, std::string_view table, std::int32_t key) {
    if (table == "Branch") return removeAfterRule<Branch>(request, key);
    if (table == "Customer") return removeAfterRule<Customer>(request, key);
    if (table == "CustomerCategory") return removeAfterRule<CustomerCategory>(request, key);
    if (table == "Employee") return removeAfterRule<Employee>(request, key);
    if (table == "Product") return removeAfterRule<Product>(request, key);
    if (table == "ProductCategory") return removeAfterRule<ProductCategory>(request, key);
    if (table == "Supplier") return removeAfterRule<Supplier>(request, key);
    return {Refused, {}};
}

std::int32_t deleteEmpMsg(ChangeRequest &request, std::int32_t key) {
    EmpMsg stored;
    // Only the sender may delete: a message that another employee sent is refused here.
    // removeAfterRule then loads the message again on the shared path.
    if (!loadRecord(request.db, key, stored) || stored.from != request.actor.oid) return Refused;
    return removeAfterRule<EmpMsg>(request, key).status;
}

DeleteReply cancelPO(ChangeRequest &request, std::int32_t key) { return cancelDocument<PO>(request, key); }
DeleteReply cancelSO(ChangeRequest &request, std::int32_t key) { return cancelDocument<SO>(request, key); }
DeleteReply cancelShift(ChangeRequest &request, std::int32_t key) { return cancelDocument<Shift>(request, key); }
DeleteReply cancelStock(ChangeRequest &request, std::int32_t key) { return cancelDocument<Stock>(request, key); }
