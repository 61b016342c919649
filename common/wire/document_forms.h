#pragma once
// Wire forms of the document headers and the stock adjustment. Headers carry
// neither `oid` nor their lines; the lines travel after them (item_line_forms.h).
#include "common/protocol/www_connection.h"
#include "common/records/document_records.h"

// remark, remark2, id, transDate, payDate, supplier, employee, branch, cancel.
void packPOHeader(const PO &order, WWWconnection &connection);
void unpackPOHeader(PO &order, WWWconnection &connection);

// remark, id, transDate, customer, employee, branch, cancel.
void packSOHeader(const SO &order, WWWconnection &connection);
void unpackSOHeader(SO &order, WWWconnection &connection);

// id, transDate, employee, from, to, cancel.
void packShiftHeader(const Shift &transfer, WWWconnection &connection);
void unpackShiftHeader(Shift &transfer, WWWconnection &connection);

// transDate, employee, branch, product, quantity, cancel (no `cost`, no `oid`).
void packStock(const Stock &adjustment, WWWconnection &connection);
void unpackStock(Stock &adjustment, WWWconnection &connection);
