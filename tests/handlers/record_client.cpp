/*
 * Client-side request builders for end-to-end tests. Each function writes a table name and a body
 * onto the connection through requestRecord, sends it under a protocol code, and then reads the
 * reply fields in the order the server writes them. Document requests share writeDocument, which
 * packs a header, a line count and the lines. The readers differ only in which optional fields
 * follow the status. Each reader must take exactly the fields the server sends for that status, so
 * the request and reply layouts here have to match the server's handlers.
 */
#include "tests/handlers/record_client.h"

#include "common/protocol/transport.h"
#include "common/wire/record_forms.h"

#include <stdexcept>

// The table text goes first and the body after it; a null BodyWriter sends the table alone. Both
// the send and the receive are checked, so a session the server has closed surfaces as an
// exception, which callers such as answered() count as an unanswered request.
void requestRecord(WWWconnection &client, std::int32_t code, const std::string &table, const BodyWriter &body) {
    putText(client, table);
    if (body) body(client);
    if (!sendRequest(client, code) || !receivePacket(client)) throw std::runtime_error("the session ended");
}

std::int32_t insertBranch(WWWconnection &client, const Branch &branch) {
    return insertMaster(client, "Branch", branch, packBranch);
}

// Unlike insertMaster, a product carries its branch rows after its form, preceded by their count,
// so the server can tell how many row forms follow.
std::int32_t insertProduct(WWWconnection &client, const Product &product, const std::vector<BranchInfo> &rows) {
    requestRecord(client, Insert, "Product", [&](WWWconnection &c) {
        packProduct(product, c);
        putInt32(c, static_cast<std::int32_t>(rows.size()));
        for (const BranchInfo &row : rows) packBranchInfo(row, c);
    });
    return getInt32(client);
}

std::int32_t insertStock(WWWconnection &client, const Stock &adjustment) {
    return insertMaster(client, "Stock", adjustment, packStock);
}

// This is the same request as insertStock, but the reply is read as a status and then, only when
// the status is negative, the server's reason text.
DocumentReply insertStockRefused(WWWconnection &client, const Stock &adjustment) {
    requestRecord(client, Insert, "Stock", [&](WWWconnection &c) { packStock(adjustment, c); });
    DocumentReply reply;
    reply.status = getInt32(client);
    if (reply.status < 0) reply.text = getText(client);
    return reply;
}

namespace {

// The line count goes between the header and the lines, so the reader on the other side knows
// where the lines end.
template <class Document, class Line>
void writeDocument(WWWconnection &c, const Document &document, void (*packHeader)(const Document &, WWWconnection &),
                   const std::vector<Line> &lines, void (*packLine)(const Line &, WWWconnection &)) {
    packHeader(document, c);
    putInt32(c, static_cast<std::int32_t>(lines.size()));
    for (const Line &line : lines) packLine(line, c);
}

// The stamp is read only for a non-negative status, and only when withStamp is set. The text is
// read in every case, so an insert reply ends with text either way: the new number or the refusal
// reason.
DocumentReply readDocumentReply(WWWconnection &client, bool withStamp) {
    DocumentReply reply;
    reply.status = getInt32(client);
    if (reply.status >= 0 && withStamp) reply.stamp = getInt32(client);
    reply.text = getText(client);
    return reply;
}

}  // namespace

// Purchase orders carry no stamp, so the reply is read as the status and then the text.
DocumentReply insertPO(WWWconnection &client, const PO &order) {
    requestRecord(client, Insert, "PO",
                  [&](WWWconnection &c) { writeDocument(c, order, packPOHeader, order.pItems, packPItem); });
    return readDocumentReply(client, false);
}

// Sales orders are the only insert whose reply carries a date stamp after a non-negative status.
DocumentReply insertSO(WWWconnection &client, const SO &order) {
    requestRecord(client, Insert, "SO",
                  [&](WWWconnection &c) { writeDocument(c, order, packSOHeader, order.items, packSItem); });
    return readDocumentReply(client, true);
}

DocumentReply insertShift(WWWconnection &client, const Shift &transfer) {
    requestRecord(client, Insert, "Shift",
                  [&](WWWconnection &c) { writeDocument(c, transfer, packShiftHeader, transfer.items, packShItem); });
    return readDocumentReply(client, false);
}

// The key selects the lookup ("BS" or "BP" in the header). The summary is unpacked only when the
// status equals Ok, so any other status leaves it default-constructed.
SummaryReply getByBarcode(WWWconnection &client, const std::string &key, std::int32_t branch,
                          const std::string &barcode) {
    requestRecord(client, Get, key, [&](WWWconnection &c) {
        putInt32(c, branch);
        putText(c, barcode);
    });
    SummaryReply reply;
    reply.status = getInt32(client);
    if (reply.status == Ok) unpackProductSummary(reply.summary, client);
    return reply;
}

// Product, source branch and destination branch are sent in that order. As in getByBarcode, the
// summary follows only on Ok.
SummaryReply getForTransfer(WWWconnection &client, std::int32_t product, std::int32_t from, std::int32_t to) {
    requestRecord(client, Get, "ProductShift", [&](WWWconnection &c) {
        putInt32(c, product);
        putInt32(c, from);
        putInt32(c, to);
    });
    SummaryReply reply;
    reply.status = getInt32(client);
    if (reply.status == Ok) unpackProductSummary(reply.summary, client);
    return reply;
}

// Unlike insertProduct, no row count precedes the rows, so rows must hold one entry per row the
// product has stored.
std::int32_t updateProduct(WWWconnection &client, std::int32_t oid, const Product &product,
                           const std::vector<BranchInfo> &rows) {
    requestRecord(client, Update, "Product", [&](WWWconnection &c) {
        putInt32(c, oid);
        packProduct(product, c);
        for (const BranchInfo &row : rows) packBranchInfo(row, c);
    });
    return getInt32(client);
}

namespace {

// An update reply carries text only when the status equals Refused; any other status is the whole
// reply.
DocumentReply readUpdateReply(WWWconnection &client) {
    DocumentReply reply;
    reply.status = getInt32(client);
    if (reply.status == Refused) reply.text = getText(client);
    return reply;
}

}  // namespace

DocumentReply updatePO(WWWconnection &client, std::int32_t oid, const PO &order) {
    requestRecord(client, Update, "PO", [&](WWWconnection &c) {
        putInt32(c, oid);
        writeDocument(c, order, packPOHeader, order.pItems, packPItem);
    });
    return readUpdateReply(client);
}

DocumentReply updateSO(WWWconnection &client, std::int32_t oid, const SO &order) {
    requestRecord(client, Update, "SO", [&](WWWconnection &c) {
        putInt32(c, oid);
        writeDocument(c, order, packSOHeader, order.items, packSItem);
    });
    return readUpdateReply(client);
}

// The employee field is sent as zero. A Refused reply may or may not carry a reason, so the text
// is read only while unread input remains; otherwise it stays empty.
DocumentReply cancelDocument(WWWconnection &client, const std::string &table, std::int32_t oid) {
    requestRecord(client, Delete, table, [&](WWWconnection &c) {
        putInt32(c, oid);
        putInt32(c, 0);
    });
    DocumentReply reply;
    reply.status = getInt32(client);
    if (reply.status == Refused && client.inputPosition < client.inputLength) reply.text = getText(client);
    return reply;
}

// The employee oid follows the record oid. The header defaults it to 0.
std::int32_t deleteRecord(WWWconnection &client, const std::string &table, std::int32_t oid, std::int32_t employee) {
    requestRecord(client, Delete, table, [&](WWWconnection &c) {
        putInt32(c, oid);
        putInt32(c, employee);
    });
    return getInt32(client);
}
