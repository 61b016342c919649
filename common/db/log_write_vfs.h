#pragma once
// A VFS over the process's default one that gathers what a commit appends
// to the write-ahead log and hands it to the system in one write. SQLite
// writes every frame as two writes (its header, then its page), so a
// purchase order of forty pages cost eighty system calls under the write
// lock; gathered, it costs one.
//
// Nothing gathered is seen before it reaches the file: a commit becomes
// visible only when its connection publishes the log's new length in the
// shared index, behind a memory barrier, and the barrier first writes out
// what that thread gathered (so do reads, syncs, truncations and size
// queries of the log, and writes that do not follow on).
//
// A failing disk stops the database whole. A barrier cannot report an
// error, so a failed write of the log is recorded for the database before
// the gathered frames are let go and the barrier lets SQLite publish
// anything, in one place every connection of the process consults through
// this layer; so is any other failed write, sync or truncation of the log
// or the database file, and a growth of the shared index the disk refused
// (or had no room to allocate all of, see shared_index_blocks.h).
// From then on every write, sync, truncation and deletion of that
// database's log and file fails (no commit goes on, no checkpoint copies a
// frame into the file), and a sync that was under way then covers nothing,
// until the database is opened again. Nothing is undone: the log stays as
// the disk left it, and the next open recovers every frame that reached it
// whole, so every change answered before the failure stays; a change under
// way then is never answered, and may or may not be there.
#include <string>

// The VFS to open the database's connections with; registered on first use.
const char *logWriteVfsName();

// True once a write, sync or truncation of the database whose log is at
// `logPath` failed since forgetLogFailure(). Cheap while none has failed.
bool logWriteFailed(const std::string &logPath);

// For a database opened (again): forgets a failure of its files (SQLite
// recovers the log from what reached the disk).
void forgetLogFailure(const std::string &logPath);
