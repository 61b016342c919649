#pragma once
// Every request the server program answers, in one table.
#include "server/core/request_table.h"

class zelboDatabase;

// Fills the table with every handler area working on `database`. Some areas
// prepare the database when registered (indexes), so open it first.
void registerServerHandlers(RequestTable &table, zelboDatabase &database);
