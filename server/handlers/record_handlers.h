#pragma once
// The record area of the server: Get (5), Insert (6), Update (7) and
// Delete (8), and SaveMark (4), the marks of those writes.
#include "server/core/request_table.h"

class zelboDatabase;

void registerRecordHandlers(RequestTable &table, zelboDatabase &database);
void registerRecordHandlers(RequestTable &table);  // on serverDatabase
