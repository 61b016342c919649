#pragma once
// The List reply of each table. Each reads the request fields that follow
// the table name and writes the whole reply; the caller holds the request's
// transaction (a read one, except for the lists that mark what they show).
#include "common/protocol/www_connection.h"

class zelboDatabase;

// Paged masters: total, rows by name, end mark.
void listSuppliers(WWWconnection &connection, zelboDatabase &database);
void listCustomers(WWWconnection &connection, zelboDatabase &database);
void listProducts(WWWconnection &connection, zelboDatabase &database);

// Paged documents in a date range, newest first.
void listPurchaseOrders(WWWconnection &connection, zelboDatabase &database);
void listSalesOrders(WWWconnection &connection, zelboDatabase &database);
void listTransfers(WWWconnection &connection, zelboDatabase &database);
void listStockAdjustments(WWWconnection &connection, zelboDatabase &database);

// The lines of one document.
void listPurchaseLines(WWWconnection &connection, zelboDatabase &database);
void listSalesLines(WWWconnection &connection, zelboDatabase &database);
void listTransferLines(WWWconnection &connection, zelboDatabase &database);

// Whole small tables: a count, then the rows, no end mark.
void listBranches(WWWconnection &connection, zelboDatabase &database);
void listProductCategories(WWWconnection &connection, zelboDatabase &database);
void listCustomerCategories(WWWconnection &connection, zelboDatabase &database);

// Every matching employee: a count, the rows, the end mark.
void listEmployees(WWWconnection &connection, zelboDatabase &database);

// Staff messages of the session's employee (marked read), then the staff
// logged in now.
void listMessages(WWWconnection &connection, zelboDatabase &database);
