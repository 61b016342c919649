#pragma once
// After a save whose reply never came, the server may or may not have stored
// the document. This finds it again with the ordinary List and Get requests:
// every document of the branch above the newest one that existed when the
// save began (oids only grow, from one counter of the whole database), each
// compared with what was sent (the employee, the header and every line). A
// look-alike that existed before the save is never taken for it. Both ask
// the server by oid over every date, so neither depends on how the
// documents are dated (a clock set back, a date changed later), and the
// lookup reads every document above the noted one however many there are
// and whatever other tills store, cancel or redate meanwhile (ListPages).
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
    std::string condition;  // the List condition of the candidates (their branch), cancelled or not
    int textsAfterDate = 0;            // the texts of a List row after its date
    // The newest candidate before the save was sent: only documents above it
    // can be the one this save stored.
    std::int32_t newestBefore = 0;
    // Whether the stored document `oid` is the one that was sent.
    std::function<bool(WWWconnection &, std::int32_t oid)> sameDocument;
};

// A List row of the document found: its oid, date and further texts.
struct FoundDocument {
    std::int32_t oid = 0;
    dbDateTime date = unsetDate;
    std::vector<std::string> texts;
};

// The whole range of dates a List may ask for.
constexpr dbDateTime anyDate = 0;
constexpr dbDateTime lastDate = 0x7fffffff;

// Each throws ConnectionLost when the connection fails.
// The oid to note in `newestBefore` right before sending (0 when there is none).
std::int32_t newestCandidate(WWWconnection &connection, const StoredDocumentProbe &probe);
std::optional<FoundDocument> findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe);
