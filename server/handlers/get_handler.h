#pragma once
// Get (request code 5): one record by its oid, or one of the questions the
// client windows ask while they work. Changes nothing.
//
// Body: name text, int32 key, then what the name needs:
//   "Branch" "Customer" "CustomerCategory" "Employee" "EmpMsg" "PO"
//   "ProductCategory" "Shift" "Stock" "Supplier": found -> int32 -1 and the
//     record's form (documents: their header); not found -> int32 -2.
//     An employee travels without its password; a message is found only by
//     its sender, its receiver, or anybody for a message to everybody.
//   "Product": -1, the form, int32 n, then n times the row's branch name
//     text and the BranchInfo form.
//   "SO": the server's clock as a date stamp in place of -1, then the header.
//   "BarcodeSetup" (key ignored): -1 and the label settings, or -2.
//   "BS" / "BP" (key: branch) + barcode text, "ProductShift" (key: product)
//     + int32 sending and receiving branch: -1 and the product summary, or -2.
//   "EmpMsgCheck" (key: the session's own employee): int32 count of new
//     messages alone; 0 for any other employee.
//   Any other name: -2.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleGet(WWWconnection &connection, zelboDatabase &database);
