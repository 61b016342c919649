/*
 * Lists purchase orders, sales orders, transfers and stock adjustments through one template.
 * listDocuments reads the request, appends the client's continuation condition to a date range,
 * and hands each oid of the requested page to a per-table row writer. Each writer receives the
 * loaded record and puts a fixed sequence of values for it. Referenced names and document numbers
 * are looked up row by row through referencedText.
 */
#include "server/list/list_tables.h"

#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"

namespace {

// Reads "int32 from, int32 to, condition text, int32 start" and answers the
// page of documents in the range, newest first.
template <class Document, class PutRow>
void listDocuments(WWWconnection &connection, zelboDatabase &database, PutRow putRow) {
    // All four values are read, in wire order, before anything is checked, so a refused condition
    // still leaves the whole request read.
    const char *table = RecordTable<Document>::name;
    const std::int32_t from = getInt32(connection);
    const std::int32_t to = getInt32(connection);
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    const std::optional<SqlQuery> clientPart =
        translateClientCondition(connection, table, condition, ConditionForm::continuation);
    // A refused condition is answered with an empty page, not an error.
    if (!clientPart) return putEmptyPage(connection);
    // The server's date range comes first, and the client's fragment is appended to it.
    SqlQuery where = dateRange(from, to);
    appendCondition(where, *clientPart);
    putListPage(connection, database, {table, std::move(where), newestFirst}, start, [&](std::int32_t oid) {
        // An oid whose record doesn't load puts no row, so a page can hold fewer rows than oids.
        if (const std::optional<Document> document = loadRecord<Document>(database, oid)) putRow(*document);
    });
}

// The prefix of the numbering branch's series and the number.
std::string documentNumberText(zelboDatabase &database, std::int32_t branch, const char *prefixColumn,
                               std::int32_t id) {
    // For example, a branch whose prefix column holds P and a document id of 42 give P42.
    return referencedText(database, "Branch", prefixColumn, branch) + std::to_string(id);
}

std::string branchName(zelboDatabase &database, std::int32_t branch) {
    return referencedText(database, "Branch", "name", branch);
}

// Adds up every line's quantity as a double; a document with no lines gives 0.
template <class Line>
double summedQuantity(const std::vector<Line> &lines) {
    double sum = 0;
    for (const Line &line : lines) sum += line.quantity;
    return sum;
}

}  // namespace

// The amount is each line's quantity times its price, summed over all lines. The row ends with the
// summed quantity and then the amount.
void listPurchaseOrders(WWWconnection &connection, zelboDatabase &database) {
    listDocuments<PO>(connection, database, [&](const PO &po) {
        double amount = 0;
        for (const PItem &line : po.pItems) amount += line.quantity * static_cast<double>(line.price);
        putText(connection, oidText(po.oid));
        putInt32(connection, po.transDate);
        putText(connection, documentNumberText(database, po.branch, "po", po.id));
        putText(connection, referencedText(database, "Supplier", "name", po.supplier));
        putText(connection, flagText(po.cancel));
        putText(connection, po.remark);
        putText(connection, po.remark2);
        putText(connection, amountText(summedQuantity(po.pItems)));
        putText(connection, amountText(amount));
    });
}

void listSalesOrders(WWWconnection &connection, zelboDatabase &database) {
    listDocuments<SO>(connection, database, [&](const SO &so) {
        double amount = 0;
        // A sales amount is built from each line's cost.
        for (const SItem &line : so.items) amount += line.quantity * line.cost;
        putText(connection, oidText(so.oid));
        putInt32(connection, so.transDate);
        putText(connection, documentNumberText(database, so.branch, "so", so.id));
        // Customer 0 means no customer, so a fixed text is sent instead of a lookup.
        putText(connection, so.customer == 0 ? std::string("街客")
                                             : referencedText(database, "Customer", "name", so.customer));
        putText(connection, flagText(so.cancel));
        putText(connection, so.remark);
        putText(connection, amountText(summedQuantity(so.items)));
        putText(connection, amountText(amount));
    });
}

void listTransfers(WWWconnection &connection, zelboDatabase &database) {
    listDocuments<Shift>(connection, database, [&](const Shift &shift) {
        putText(connection, oidText(shift.oid));
        putInt32(connection, shift.transDate);
        // A transfer is numbered in the series of its sending branch.
        putText(connection, documentNumberText(database, shift.from, "shift", shift.id));
        putText(connection, branchName(database, shift.from));
        putText(connection, branchName(database, shift.to));
        putText(connection, flagText(shift.cancel));
        putText(connection, amountText(summedQuantity(shift.items)));
    });
}

void listStockAdjustments(WWWconnection &connection, zelboDatabase &database) {
    listDocuments<Stock>(connection, database, [&](const Stock &stock) {
        putText(connection, oidText(stock.oid));
        putInt32(connection, stock.transDate);
        putText(connection, branchName(database, stock.branch));
        // A stock row sends both the product's id and its name, which are two lookups of the same
        // record.
        putText(connection, referencedText(database, "Product", "id", stock.product));
        putText(connection, referencedText(database, "Product", "name", stock.product));
        putText(connection, flagText(stock.cancel));
        putText(connection, amountText(stock.quantity));
    });
}
