#pragma once
// Creates or upgrades every record table and its indexes (only ever adds).
// zelboDatabase::open runs it for any program linked with the record library.
class zelboDatabase;

void installRecordSchema(zelboDatabase &db);
