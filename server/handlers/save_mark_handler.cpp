#include "server/handlers/save_mark_handler.h"

#include "common/db/zelbo_database.h"
#include "common/protocol/protocol_codes.h"
#include "common/protocol/save_mark.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/request_access.h"
#include "server/handlers/reply.h"
#include "server/journal/write_journal.h"

#include <string>
#include <vector>

namespace {

// A mark's bytes are ASCII hex digits: read raw, never converted.
std::string readMark(WWWconnection &connection) { return getString(connection); }

int markNextWrite(WWWconnection &connection) {
    // A new markNextWrite replaces the mark kept, refused or not: the next
    // write never carries a mark the client has given up.
    connection.nextWriteMark.reset();
    PendingSaveMark next;
    next.mark = readMark(connection);
    const std::int32_t count = getInt32(connection);
    // The count is checked against the body before anything is allocated.
    const std::uint32_t left = connection.inputLength - connection.inputPosition;
    if (count < 0 || static_cast<std::uint32_t>(count) > left / 4) return answer(connection, Refused);
    next.continued.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) next.continued.push_back(getInt32(connection));
    if (!isSaveMark(next.mark)) return answer(connection, Refused);
    // Nothing is read here: whether a write stored the mark before is asked
    // under the write lock, by the write it marks. A look into the journal
    // here would cost every marked save a read beside the other sessions'
    // writes (a fifth of the saves with 6 sessions, measured).
    connection.nextWriteMark = std::move(next);
    return answer(connection, Ok);
}

int findMark(WWWconnection &connection, zelboDatabase &database) {
    const std::string mark = readMark(connection);
    if (!isSaveMark(mark)) return answer(connection, NotFound);
    beginTransaction(database, SaveMark);
    const SaveMarkFinding finding = findMarkedWrite(database, mark);
    if (!finding.stored) return answer(connection, NotFound);
    putInt32(connection, Ok);
    putText(connection, finding.table);
    putInt32(connection, finding.oid);
    putText(connection, finding.number);
    putInt32(connection, finding.write);
    putInt32(connection, finding.later);
    putText(connection, finding.laterBy);
    putInt32(connection, finding.laterDate);
    return 1;
}

}  // namespace

int handleSaveMark(WWWconnection &connection, zelboDatabase &database) {
    if (!receivePacket(connection)) return 1;
    switch (static_cast<SaveMarkKind>(getInt32(connection))) {
    case SaveMarkKind::markNextWrite: return markNextWrite(connection);
    case SaveMarkKind::findMark: return findMark(connection, database);
    }
    return answer(connection, Refused);
}
