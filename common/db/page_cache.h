#pragma once
// SQLite's own page cache, with a cheap end of transaction.
//
// When SQLite rebalances b-tree pages it swaps their numbers through the
// number of the file's lock page, far beyond the end of the database. Its
// default cache keeps that number as its highest key, and at the end of
// every such transaction walks its whole hash table (every page of the
// writer's large cache) looking for pages beyond the end of the database,
// of which there are none: more than a tenth of a purchase order's time
// under the write lock. This layer hands every call to the default cache,
// keeps its own bound on the page numbers a cache holds, and skips a
// truncation that the bound shows has nothing to drop.

// Puts the layer in place for every connection the process opens later,
// and turns off SQLite's memory statistics (a process-wide mutex around
// every allocation of every connection, which nothing here reads). Must run
// before SQLite is first used (a connection opened, a VFS registered);
// called afterwards it changes nothing. True when the layer is in place.
bool prepareSqlite();
