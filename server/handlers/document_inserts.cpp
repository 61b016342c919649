/*
 * Inserts a purchase order, a sales order or a transfer. Each unpacks its header, then
 * numberAndPostLines claims the document for the session's employee, draws a number from the
 * branch and reads and posts the lines one at a time. Only when every line posted is the document
 * stored. The reply is the new oid, for a sales order its date stamp, then the number built from
 * the branch's prefix. At the first refusal the text is answered and nothing is stored.
 */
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
#include <vector>

namespace {

// The prefix of the branch that numbered the document.
std::string numberOf(zelboDatabase &db, std::int32_t branchOid, std::string Branch::*prefix, std::int32_t id) {
    Branch branch;
    // The branch was used for numbering in this same transaction, so a missing branch here throws
    // instead of answering.
    if (!loadRecord(db, branchOid, branch)) throw std::runtime_error("numbering branch vanished");
    // The member pointer picks the po, so or shift prefix of the branch.
    return documentNumber(branch.*prefix, id);
}

std::string numberingRefusalText(const PostingResult &refused, const char *missingText) {
    // Only a missingRecord refusal from numbering gets the caller's own text (for a purchase order
    // supplierOrBranchMissingText); any other refusal uses lineRefusalText.
    return refused.refusal == PostingRefusal::missingRecord ? std::string(missingText) : lineRefusalText(refused);
}

// A new document belongs to the session's employee and is never cancelled.
template <class Document>
void claim(Document &document, const Employee &actor) {
    document.employee = actor.oid;
    document.cancel = false;
}

using ShortageText = std::string (*)(const PostingResult &);

// Claims and numbers a new document, then reads and posts its lines. False
// at the first refusal, which is answered with its text (the caller stores
// nothing and the refusal rolls the numbering and earlier lines back).
template <class Document, class Line, class Post>
bool numberAndPostLines(ChangeRequest &request, Document &document, std::vector<Line> &lines,
                        const char *missingText, void (*unpackLine)(Line &, WWWconnection &), Post post,
                        ShortageText shortageText) {
    // Set before assignNumber, so the numbering sees the document already claimed.
    claim(document, request.actor);
    const PostingResult numbered = assignNumber(request.db, document);
    if (!numbered) {
        refuseWithText(request.connection, request.db, numberingRefusalText(numbered, missingText));
        return false;
    }
    // A zero or negative count posts no line, and the document is stored without lines.
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        Line line;
        // Lines are read and posted one by one. After a refusal the lines still unread stay
        // unread, since the function returns at once.
        unpackLine(line, request.connection);
        const PostingResult posted = post(line);
        if (!posted) {
            // The shortage text is used only when the caller gave a function and the refusal is a
            // shortage; otherwise lineRefusalText is used.
            const bool isShort = shortageText && posted.refusal == PostingRefusal::shortage;
            refuseWithText(request.connection, request.db, isShort ? shortageText(posted) : lineRefusalText(posted));
            return false;
        }
        // The line is kept after post, which takes it by reference, so whatever posting wrote into
        // it is stored.
        lines.push_back(line);
    }
    // Stamped only once every line has posted.
    document.transDate = currentDateTime();
    return true;
}

}  // namespace

void insertPO(ChangeRequest &request) {
    PO order;
    unpackPOHeader(order, request.connection);
    const auto post = [&](PItem &line) { return postPurchaseLine(request.db, order.branch, line); };
    if (!numberAndPostLines(request, order, order.pItems, supplierOrBranchMissingText, &unpackPItem, post,
                            &saleShortageText))
        return;
    // A new purchase order is always stored unpaid, whatever the client sent.
    order.payDate = 0;
    putInt32(request.connection, insertRecord(request.db, order));
    putText(request.connection, numberOf(request.db, order.branch, &Branch::po, order.id));
}

void insertSO(ChangeRequest &request) {
    SO order;
    unpackSOHeader(order, request.connection);
    const auto post = [&](SItem &line) { return postSalesLine(request.db, order.branch, line); };
    if (!numberAndPostLines(request, order, order.items, branchOrPaymentMissingText, &unpackSItem, post,
                            &saleShortageText))
        return;
    putInt32(request.connection, insertRecord(request.db, order));
    // Only the sales order reply carries the date stamp, between the oid and the number.
    putInt32(request.connection, order.transDate);
    putText(request.connection, numberOf(request.db, order.branch, &Branch::so, order.id));
}

void insertShift(ChangeRequest &request) {
    Shift transfer;
    unpackShiftHeader(transfer, request.connection);
    // Each line moves stock from `from` to `to`. The number comes from the shift prefix of the
    // sending branch.
    const auto post = [&](ShItem &line) { return postTransferLine(request.db, transfer.from, transfer.to, line); };
    if (!numberAndPostLines(request, transfer, transfer.items, branchOrPaymentMissingText, &unpackShItem, post,
                            &shortageText))
        return;
    putInt32(request.connection, insertRecord(request.db, transfer));
    putText(request.connection, numberOf(request.db, transfer.from, &Branch::shift, transfer.id));
}
