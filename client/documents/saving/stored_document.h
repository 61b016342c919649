#pragma once
// After a save whose reply never came, the server may or may not have stored
// the document. This finds it again with the ordinary List and Get requests:
// the newest documents of the branch since the save began that the window
// does not know yet, each compared with what was sent (the employee, the
// header and every line).
#include "common/core/date_time.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How to look for one document being saved.
struct StoredDocumentProbe {
    std::string table;      // "PO", "SO", "Shift", "Stock"
    std::string condition;  // the List condition of the candidates (branch, not cancelled)
    dbDateTime from = 0;    // the candidates' date range
    dbDateTime to = 0;
    int textsAfterDate = 0;            // the texts of a List row after its date
    std::vector<std::int32_t> known;   // documents the window already shows
    // Whether the stored document `oid` is the one that was sent.
    std::function<bool(WWWconnection &, std::int32_t oid)> sameDocument;
};

// A List row of the document found: its oid, date and further texts.
struct FoundDocument {
    std::int32_t oid = 0;
    dbDateTime date = unsetDate;
    std::vector<std::string> texts;
};

// The server's clock may run apart from the client's: candidates are looked
// for from this long before the save began.
constexpr dbDateTime clockAllowance = 10 * 60;

// The date range of candidates for a save that began at `began` (the client's clock).
inline dbDateTime candidatesFrom(dbDateTime began) { return began - clockAllowance; }
constexpr dbDateTime candidatesTo = 0x7fffffff;

// Throws ConnectionLost when the connection fails.
std::optional<FoundDocument> findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe);
