#pragma once
// The record area of the server: Get (5) and Insert (6).
#include "server/core/request_table.h"

class zelboDatabase;

void registerRecordHandlers(RequestTable &table, zelboDatabase &database);
void registerRecordHandlers(RequestTable &table);  // on serverDatabase
