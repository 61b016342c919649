#pragma once
// The client side of Get, Insert, Update and Delete as the client windows
// send them, for end-to-end tests.
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"
#include "common/records/master_records.h"
#include "common/wire/product_summary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using BodyWriter = std::function<void(WWWconnection &)>;

// Sends the request (table text, then the body) and receives the reply;
// throws when the session is gone.
void requestRecord(WWWconnection &client, std::int32_t code, const std::string &table, const BodyWriter &body);

// What a document request answers: the status (new oid or -2), the date
// stamp of a new sales order, and the number or refusal text.
struct DocumentReply {
    std::int32_t status = 0;
    std::int32_t stamp = 0;
    std::string text;
};

std::int32_t insertBranch(WWWconnection &client, const Branch &branch);
std::int32_t insertProduct(WWWconnection &client, const Product &product, const std::vector<BranchInfo> &rows);
std::int32_t insertStock(WWWconnection &client, const Stock &adjustment);
// An adjustment the server refuses with its reason: the status and the text.
DocumentReply insertStockRefused(WWWconnection &client, const Stock &adjustment);
// Any master record: the table and its packer.
template <class T>
std::int32_t insertMaster(WWWconnection &client, const std::string &table, const T &record,
                          void (*pack)(const T &, WWWconnection &));

DocumentReply insertPO(WWWconnection &client, const PO &order);
DocumentReply insertSO(WWWconnection &client, const SO &order);
DocumentReply insertShift(WWWconnection &client, const Shift &transfer);

// Update of a versioned record: the status.
template <class T>
std::int32_t updateMaster(WWWconnection &client, const std::string &table, std::int32_t oid, const T &record,
                          void (*pack)(const T &, WWWconnection &));
// Update of a product: its form, then one row form per stored row.
std::int32_t updateProduct(WWWconnection &client, std::int32_t oid, const Product &product,
                           const std::vector<BranchInfo> &rows);
// Update of a purchase or sales order: status and, on -2, the text.
DocumentReply updatePO(WWWconnection &client, std::int32_t oid, const PO &order);
DocumentReply updateSO(WWWconnection &client, std::int32_t oid, const SO &order);
// Delete or cancel as the client windows send it (the employee oid after
// the key for messages and documents): the status.
std::int32_t deleteRecord(WWWconnection &client, const std::string &table, std::int32_t oid,
                          std::int32_t employee = 0);
// The cancel of a document: the status and, on -2, the reason when the
// server gives one (empty when not).
DocumentReply cancelDocument(WWWconnection &client, const std::string &table, std::int32_t oid);

// Get of a product summary: "BS" / "BP" with a branch and barcode, or
// "ProductShift" with a product and two branches. Status first.
struct SummaryReply {
    std::int32_t status = 0;
    ProductSummary summary;
};
SummaryReply getByBarcode(WWWconnection &client, const std::string &key, std::int32_t branch,
                          const std::string &barcode);
SummaryReply getForTransfer(WWWconnection &client, std::int32_t product, std::int32_t from, std::int32_t to);

// Get of a record by oid: the status, and on -1 the unpacked form.
template <class T>
std::int32_t getRecord(WWWconnection &client, const std::string &table, std::int32_t oid, T &record,
                       void (*unpack)(T &, WWWconnection &));

#include "tests/handlers/record_client_templates.h"
