#pragma once
// Which requests change the database and which only read it, in one place.
// A request that only reads runs on a read connection of its own beside the
// writer (it sees what was committed, and a long report stops nobody); a
// request that changes anything takes the write connection and its lock.
// Read connections are opened read-only, so a request listed here as
// reading that tried to write would fail loudly.
#include "common/protocol/protocol_codes.h"

#include <string_view>

class zelboDatabase;

enum class RequestAccess {
    none,    // never touches the database (downloads of the client program)
    reads,   // Get, Report, Login, SaveMark, the backup download; List unless its table is listed below
    writes,  // Insert, Update, Delete, ChangePassword
};

RequestAccess requestAccess(RequestCode code);
// A List of the table: reads, except for the lists that mark what they show
// (the staff messages mark themselves read).
RequestAccess listAccess(std::string_view table);

// Starts the transaction the access asks for: a read one, the write lock, or
// nothing.
void beginTransaction(zelboDatabase &database, RequestAccess access);
inline void beginTransaction(zelboDatabase &database, RequestCode code) {
    beginTransaction(database, requestAccess(code));
}
