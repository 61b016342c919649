#pragma once
// The session area of the server: Login (1), ChangePassword (3) and
// Logout (11), the last also the end-of-session clean-up.
#include "server/core/request_table.h"

class zelboDatabase;

void registerSessionHandlers(RequestTable &table, zelboDatabase &database);
void registerSessionHandlers(RequestTable &table);  // on serverDatabase
