#pragma once
// Wire forms of document lines. The client writes them after a document
// header in Insert and Update requests; the server reads them.
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

// product, price, quantity.
void packPItem(const PItem &line, WWWconnection &connection);
void unpackPItem(PItem &line, WWWconnection &connection);

// product, quantity (the cost is the server's).
void packSItem(const SItem &line, WWWconnection &connection);
void unpackSItem(SItem &line, WWWconnection &connection);

// product, quantity.
void packShItem(const ShItem &line, WWWconnection &connection);
void unpackShItem(ShItem &line, WWWconnection &connection);
