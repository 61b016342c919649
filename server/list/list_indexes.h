#pragma once
// Indexes the List request pages over: the master tables in Big5 name
// order. Idempotent; run once the database is open.
class zelboDatabase;

void ensureListIndexes(zelboDatabase &database);
