/*
 * Answers the supplier and customer lists. Each reads a condition and a start, turns the condition
 * into SQL, and writes one page of matching records in Big5 name order, one row of texts per
 * record. listMaster does the reading and the paging, and each table's lambda chooses the texts of
 * its row.
 */
#include "server/list/list_tables.h"

#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_lookup.h"
#include "server/list/list_request.h"
#include "server/list/list_texts.h"

#include <optional>
#include <string>

namespace {

// Reads "condition text, int32 start" and answers the page by name.
template <class Record, class PutRow>
void listMaster(WWWconnection &connection, zelboDatabase &database, PutRow putRow) {
    const char *table = RecordTable<Record>::name;
    const std::string condition = readConditionText(connection);
    const std::int32_t start = getInt32(connection);
    // When translation gives nothing, the reply is the empty page and no count or page query runs.
    std::optional<SqlQuery> where = translateClientCondition(connection, table, condition, ConditionForm::standalone);
    if (!where) return putEmptyPage(connection);
    putListPage(connection, database, {table, std::move(*where), byName}, start, [&](std::int32_t oid) {
        // An oid of the page whose record no longer loads writes no texts for that place.
        if (const std::optional<Record> record = loadRecord<Record>(database, oid)) putRow(*record);
    });
}

}  // namespace

void listSuppliers(WWWconnection &connection, zelboDatabase &database) {
    listMaster<Supplier>(connection, database, [&](const Supplier &supplier) {
        putText(connection, oidText(supplier.oid));
        putText(connection, supplier.id);
        putText(connection, supplier.name);
        putText(connection, supplier.person);
        putText(connection, supplier.email);
    });
}

void listCustomers(WWWconnection &connection, zelboDatabase &database) {
    listMaster<Customer>(connection, database, [&](const Customer &customer) {
        putText(connection, oidText(customer.oid));
        // The category is shown by its name: empty for category 0 or for a category that no longer
        // exists.
        putText(connection, referencedText(database, "CustomerCategory", "name", customer.category));
        putText(connection, customer.id);
        putText(connection, customer.name);
        putText(connection, customer.person);
        putText(connection, customer.email);
    });
}
