/*
 * Answers List requests by dispatching on the table name sent. handleList reads that name, starts
 * a transaction with the table's access, and lets the matching list function write the reply.
 * registerListHandler installs the list indexes for the open database and for every later open,
 * then binds handleList to the List slot of the request table.
 */
#include "server/list/list_handler.h"

#include "common/db/schema_registry.h"
#include "common/db/zelbo_database.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/request_access.h"
#include "server/core/server_globals.h"
#include "server/list/list_indexes.h"
#include "server/list/list_tables.h"
#include "server/list/list_texts.h"

#include <string_view>

namespace {

using ListTable = void (*)(WWWconnection &, zelboDatabase &);

struct ListedTable {
    std::string_view name;
    ListTable list;
};

// Names are matched exactly against this table.
constexpr ListedTable listedTables[] = {
    {"Supplier", listSuppliers},
    {"Customer", listCustomers},
    {"Product", listProducts},
    {"PO", listPurchaseOrders},
    {"SO", listSalesOrders},
    {"Shift", listTransfers},
    {"Stock", listStockAdjustments},
    {"EmpMsg", listMessages},
    {"PItem", listPurchaseLines},
    {"SItem", listSalesLines},
    {"ShItem", listTransferLines},
    {"Branch", listBranches},
    {"ProductCategory", listProductCategories},
    {"CustomerCategory", listCustomerCategories},
    {"Employee", listEmployees},
};

}  // namespace

int handleList(WWWconnection &connection, zelboDatabase &database) {
    if (!receivePacket(connection)) return 1;
    // Table names are ASCII: the raw bytes are compared, exactly.
    const std::string_view table = getString(connection);
    for (const ListedTable &listed : listedTables) {
        if (listed.name == table) {
            // A transaction starts only for a known table. An unknown name gets an end mark and
            // nothing is opened.
            beginTransaction(database, listAccess(table));
            listed.list(connection, database);
            return 1;
        }
    }
    putEndMark(connection);
    return 1;
}

void registerListHandler(RequestTable &table, zelboDatabase &database) {
    // Every later open (a restore included) creates them too.
    registerSchemaInstaller(&ensureListIndexes);
    // When no database is open yet, the installer registered above creates the indexes at the next
    // open.
    if (database.isOpen()) {
        database.beginExclusive();
        try {
            ensureListIndexes(database);
        } catch (...) {
            database.rollback();
            database.commit();
            throw;
        }
        database.commit();
    }
    // The handler keeps a reference to the database, so the database must outlive the request
    // table.
    table[List] = [&database](WWWconnection &connection) { return handleList(connection, database); };
}

void registerListHandler(RequestTable &table) { registerListHandler(table, serverDatabase); }
