#include "server/handlers/document_inserts.h"

#include "common/core/date_time.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/record_forms.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/postings/document_numbering.h"
#include "server/postings/line_postings.h"

#include <stdexcept>
#include <string>

namespace {

// The prefix of the branch that numbered the document.
std::string numberOf(zelboDatabase &db, std::int32_t branchOid, std::string Branch::*prefix, std::int32_t id) {
    Branch branch;
    if (!loadRecord(db, branchOid, branch)) throw std::runtime_error("numbering branch vanished");
    return documentNumber(branch.*prefix, id);
}

std::string numberingRefusalText(const PostingResult &refused, const char *missingText) {
    return refused.refusal == PostingRefusal::missingRecord ? std::string(missingText) : lineRefusalText(refused);
}

// A new document belongs to the session's employee and is never cancelled.
template <class Document>
void claim(Document &document, const Employee &actor) {
    document.employee = actor.oid;
    document.cancel = false;
}

}  // namespace

void insertPO(ChangeRequest &request) {
    PO order;
    unpackPOHeader(order, request.connection);
    claim(order, request.actor);
    const PostingResult numbered = assignNumber(request.db, order);
    if (!numbered) {
        refuseWithText(request.connection, request.db, numberingRefusalText(numbered, supplierOrBranchMissingText));
        return;
    }
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        PItem line;
        unpackPItem(line, request.connection);
        const PostingResult posted = postPurchaseLine(request.db, order.branch, line);
        if (!posted) {
            refuseWithText(request.connection, request.db, lineRefusalText(posted));
            return;
        }
        order.pItems.push_back(line);
    }
    order.transDate = currentDateTime();
    order.payDate = 0;
    putInt32(request.connection, insertRecord(request.db, order));
    putText(request.connection, numberOf(request.db, order.branch, &Branch::po, order.id));
}

void insertSO(ChangeRequest &request) {
    SO order;
    unpackSOHeader(order, request.connection);
    claim(order, request.actor);
    const PostingResult numbered = assignNumber(request.db, order);
    if (!numbered) {
        refuseWithText(request.connection, request.db, numberingRefusalText(numbered, branchOrPaymentMissingText));
        return;
    }
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        SItem line;
        unpackSItem(line, request.connection);
        const PostingResult posted = postSalesLine(request.db, order.branch, line);
        if (!posted) {
            const bool isShort = posted.refusal == PostingRefusal::shortage;
            refuseWithText(request.connection, request.db, isShort ? saleShortageText(posted) : lineRefusalText(posted));
            return;
        }
        order.items.push_back(line);
    }
    order.transDate = currentDateTime();
    putInt32(request.connection, insertRecord(request.db, order));
    putInt32(request.connection, order.transDate);
    putText(request.connection, numberOf(request.db, order.branch, &Branch::so, order.id));
}

void insertShift(ChangeRequest &request) {
    Shift transfer;
    unpackShiftHeader(transfer, request.connection);
    claim(transfer, request.actor);
    const PostingResult numbered = assignNumber(request.db, transfer);
    if (!numbered) {
        refuseWithText(request.connection, request.db, numberingRefusalText(numbered, branchOrPaymentMissingText));
        return;
    }
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        ShItem line;
        unpackShItem(line, request.connection);
        const PostingResult posted = postTransferLine(request.db, transfer.from, transfer.to, line);
        if (!posted) {
            const bool isShort = posted.refusal == PostingRefusal::shortage;
            refuseWithText(request.connection, request.db, isShort ? shortageText(posted) : lineRefusalText(posted));
            return;
        }
        transfer.items.push_back(line);
    }
    transfer.transDate = currentDateTime();
    putInt32(request.connection, insertRecord(request.db, transfer));
    putText(request.connection, numberOf(request.db, transfer.from, &Branch::shift, transfer.id));
}
