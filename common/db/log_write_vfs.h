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
// error, so a failed write of the log (or a failed sync or truncation) is
// recorded for the database's log before the barrier lets SQLite publish
// anything, in one place every connection of the process consults through
// this layer: from then on every write, sync and truncation of that
// database's log and file fails (no commit goes on, no checkpoint copies a
// frame into the file), until the database is opened again. The log is
// also cut back, as far as the disk still allows, to what the last
// successful sync covered, so that a change answered as failed does not
// come back when the log is recovered.
#include <string>

// The VFS to open the database's connections with; registered on first use.
const char *logWriteVfsName();

// True once a write, sync or truncation of the log at `logPath` failed
// since resetLogState(). Cheap while no log has failed.
bool logWriteFailed(const std::string &logPath);

// For a database opened (again): forgets a failure of the log at `logPath`
// (SQLite recovers the log from what reached the file), and takes what the
// file holds now as kept.
void resetLogState(const std::string &logPath);
