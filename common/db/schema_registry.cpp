/*
 * Keeps a process-wide list of installer functions and applies it to a database, with helpers that
 * create or widen tables and add indexes but never drop anything. Registration happens under a
 * mutex and ignores duplicates. runSchemaInstallers copies the list and calls each installer in
 * registration order, outside the lock. ensureTable reads a table's columns to choose between one
 * CREATE TABLE and one ALTER TABLE per missing column.
 */
#include "common/db/schema_registry.h"

#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"
#include "common/db/zelbo_database.h"

#include <mutex>
#include <set>

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<SchemaInstaller> installers;
};

Registry &registry() {
    static Registry instance;
    return instance;
}

std::set<std::string> existingColumns(zelboDatabase &db, std::string_view table) {
    std::set<std::string> names;
    SqlStatement info(db, "SELECT name FROM pragma_table_info(?)");
    info.bind(1, table);
    while (info.step()) names.insert(info.columnText(0));
    return names;
}

}  // namespace

bool registerSchemaInstaller(SchemaInstaller installer) {
    Registry &r = registry();
    std::lock_guard guard(r.mutex);
    // The same function registered twice is kept once, so it runs once per open.
    for (SchemaInstaller known : r.installers)
        if (known == installer) return true;
    r.installers.push_back(installer);
    return true;
}

void runSchemaInstallers(zelboDatabase &db) {
    std::vector<SchemaInstaller> installers;
    {
        Registry &r = registry();
        std::lock_guard guard(r.mutex);
        // Copying the list lets an installer register another one without deadlocking on the
        // mutex; the new one runs only from the next call on.
        installers = r.installers;
    }
    for (SchemaInstaller installer : installers) installer(db);
}

void ensureTable(zelboDatabase &db, std::string_view table, bool oidKey,
                 const std::vector<ColumnDefinition> &columns) {
    const std::set<std::string> existing = existingColumns(db, table);
    if (existing.empty()) {
        std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (";
        bool first = true;
        if (oidKey) {
            sql += "oid INTEGER PRIMARY KEY";
            first = false;
        }
        for (const ColumnDefinition &column : columns) {
            if (!first) sql += ", ";
            sql += quoteIdentifier(column.name) + " " + column.declaration;
            first = false;
        }
        db.execute(sql + ")");
        return;
    }
    // Only absent names are added, compared exactly as stored; an existing column whose
    // declaration differs is left as it is.
    for (const ColumnDefinition &column : columns)
        if (!existing.count(column.name))
            db.execute("ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + quoteIdentifier(column.name) +
                       " " + column.declaration);
}

void ensureIndex(zelboDatabase &db, std::string_view table, const std::vector<std::string> &columns,
                 bool unique) {
    // For table Sale with columns branch and id the name is idx_Sale_branch_id; IF NOT EXISTS
    // matches only by that name.
    std::string indexName = "idx_" + std::string(table);
    std::string list;
    for (const std::string &column : columns) {
        indexName += "_" + column;
        if (!list.empty()) list += ", ";
        list += quoteIdentifier(column);
    }
    db.execute(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
               quoteIdentifier(indexName) + " ON " + quoteIdentifier(table) + " (" + list + ")");
}
