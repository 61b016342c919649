#pragma once
// Insert (request code 6): stores one new record of the table named in the
// request and answers its new oid (never below 0), or Refused.
//
// Body: table text, then the table's form:
//   "Branch" "Customer" "CustomerCategory" "Employee" "EmpMsg"
//   "ProductCategory" "Stock" "Supplier": the record's form -> new oid, or -2.
//   "Product": the form, int32 n, n BranchInfo forms -> new oid, or -2.
//   "PO": header, int32 n, n PItem -> oid, number text; or -2 and a text.
//   "SO": header, int32 n, n SItem -> oid, int32 date stamp, number text; or
//     -2 and a text.
//   "Shift": header, int32 n, n ShItem -> oid, number text; or -2 and a text.
//   Any other name: -2.
// The session's employee becomes the employee of a new document, adjustment,
// product, customer or supplier and the sender of a message; a new document
// is never cancelled.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleInsert(WWWconnection &connection, zelboDatabase &database);
