#pragma once
// Table definitions are applied by zelboDatabase::open: each library that owns
// tables registers an installer once; installers only add (tables, columns,
// indexes), they never drop what is stored.
#include <string>
#include <string_view>
#include <vector>

class zelboDatabase;

using SchemaInstaller = void (*)(zelboDatabase &);

// Returns true so that it can initialise a static flag.
bool registerSchemaInstaller(SchemaInstaller installer);
void runSchemaInstallers(zelboDatabase &db);

struct ColumnDefinition {
    std::string name;
    std::string declaration;  // e.g. "INTEGER NOT NULL DEFAULT 0"
};

// Creates the table when missing, else adds the columns it lacks. With
// oidKey the table gets "oid INTEGER PRIMARY KEY" first.
void ensureTable(zelboDatabase &db, std::string_view table, bool oidKey,
                 const std::vector<ColumnDefinition> &columns);
// CREATE [UNIQUE] INDEX IF NOT EXISTS idx_<table>_<columns...>.
void ensureIndex(zelboDatabase &db, std::string_view table,
                 const std::vector<std::string> &columns, bool unique = false);
