#pragma once
// One write request as the write journal sees it. The request takes the
// session's save mark before anything else, whatever comes of the write: a
// mark names one attempt, and the next write goes unmarked unless the client
// marks it afresh. Everything else runs inside the write's transaction.
//
//   MarkedWrite marked(connection, Update);         // first thing in the handler
//   ... begin the change ...
//   if (marked.markStored(db)) return refuseAll(...);
//   ... the write's own procedure answers ...
//   marked.journalIfStored(db, connection, table, key, actor.oid);
#include "common/protocol/save_mark.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class zelboDatabase;

class MarkedWrite {
public:
    // `write` is the request code: Insert, Update, Delete or ChangePassword.
    MarkedWrite(WWWconnection &connection, std::int32_t write);

    // The stored lines the sent lines continue (save_mark.h); empty when the
    // client named none.
    std::span<const std::int32_t> continued() const;

    // True when a committed write carries this write's mark already: the
    // write is refused (marks are fresh for every attempt; a repeated one
    // must not make its answer ambiguous).
    bool markStored(zelboDatabase &db) const;

    // After the write's own procedure answered: when the answer says it went
    // in (an oid for an insert, Ok otherwise) and nothing was rolled back,
    // appends its journal row. The oid of an insert is its answer's; `number`
    // is read now unless given (a delete reads it before the record goes).
    void journalIfStored(zelboDatabase &db, const WWWconnection &connection, std::string_view table,
                         std::int32_t oid, std::int32_t employee,
                         std::optional<std::string> number = std::nullopt) const;
    // A write known to have gone in.
    void journal(zelboDatabase &db, std::string_view table, std::int32_t oid, std::int32_t employee,
                 std::optional<std::string> number = std::nullopt) const;

private:
    std::optional<PendingSaveMark> mark_;
    std::int32_t write_;
};
