#pragma once
// What each document window looks for after a save whose reply was lost: a
// new document of the branch with the same header and the same lines in the
// same order, who saved it last and whether it was cancelled (an order with
// the same partner and products may be it, changed at another till); or,
// after a change, the stored document holding what was sent.
#include "client/documents/document_window/document_lines.h"
#include "client/documents/saving/stored_document.h"
#include "common/records/document_records.h"

#include <vector>

// The server dates these documents itself: they are looked for at any date,
// the newest first.
StoredDocumentProbe purchaseOrderProbe(const PO &order, const std::vector<DocumentLine> &lines);
StoredDocumentProbe salesOrderProbe(const SO &order, const std::vector<SItem> &lines);
StoredDocumentProbe transferProbe(const Shift &transfer);
// An adjustment carries the client's own date, so only that date is searched.
StoredDocumentProbe adjustmentProbe(const Stock &adjustment);

// Whether the stored order `oid` holds the header and lines of a change
// (its employee aside: the server records the one who changed it).
bool purchaseOrderHolds(WWWconnection &connection, std::int32_t oid, const PO &order,
                        const std::vector<DocumentLine> &lines);
bool salesOrderHolds(WWWconnection &connection, std::int32_t oid, const SO &order, const std::vector<SItem> &lines);
