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
// queries of the log, and writes that do not follow on). Should that write
// fail, every later sync of the log reports the error, so nothing after it
// is taken to be on disk until the database is opened again.
#include <string>

// The VFS to open the database's connections with; registered on first use.
const char *logWriteVfsName();

// Forgets a failed write to the log at `logPath`: for a database opened
// again, whose log SQLite recovers from what reached the file.
void forgetLogWriteFailure(const std::string &logPath);
