#pragma once
// The request areas the server program serves: session, records, lists and
// reports, registered on `database` (open it first: some areas make their
// indexes when registered).
#include "server/core/request_table.h"

class zelboDatabase;

RequestTable everyRequestArea(zelboDatabase &database);
