#pragma once
// Update (request code 7): replaces the fields of one stored record.
//
// Body: table text, int32 key (the record's oid), then:
//   "Branch" "Customer" "CustomerCategory" "Employee" "EmpMsg"
//   "ProductCategory" "Supplier": the record's form;
//   "Product": the form, then one BranchInfo form per stored row (no count);
//   "BarcodeSetup" (key ignored): the label settings form.
//     Replies: int32 -1 Ok, -2 Refused, -3 VersionMismatch, -4 NotFound.
//   "PO" / "SO": header, int32 n, n lines. Replies: int32 -1, or int32 -2 and
//     a text ("無法更改.", or for a short sales line "<name> 沒有足夠庫存").
//   "Shift", "Stock", any other name: int32 -2.
// An employee without the right to the change gets -2 (documents: with a
// text) and nothing is read beyond the key.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleUpdate(WWWconnection &connection, zelboDatabase &database);
