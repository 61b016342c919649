#include "server/list/list_indexes.h"

#include "common/db/sql_value.h"
#include "common/db/zelbo_database.h"

#include <string>

void ensureListIndexes(zelboDatabase &database) {
    // Documents and messages page over the records' own transDate indexes.
    for (const char *table : {"Supplier", "Customer", "Product"}) {
        database.execute("CREATE INDEX IF NOT EXISTS " + quoteIdentifier(std::string("list_") + table + "_name") +
                         " ON " + quoteIdentifier(table) + " (\"name\" COLLATE BIG5)");
    }
}
