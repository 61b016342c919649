#pragma once
// After a save whose reply never came, the server may or may not have stored
// the document. This finds it again with the ordinary List and Get requests:
// every document of the branch above the newest one that existed when the
// save began (oids only grow, from one counter of the whole database), each
// compared with what was sent (the header and every line). A look-alike that
// existed before the save is never taken for it. The one the same employee
// last saved is this save's; one cancelled since is still this save's, and
// is told as cancelled. A change records who made it, so one another
// employee saved last may be this save changed at another till or that
// employee's own look-alike: the client cannot tell, and names each such
// document (doubt_finding.h) for the employee to decide. Both ask
// the server by oid over every date, so neither depends on how the
// documents are dated (a clock set back, a date changed later), and the
// lookup reads every document above the noted one however many there are
// and whatever other tills store, cancel or redate meanwhile (ListPages).
#include "client/shell/modules/doubt_finding.h"
#include "common/core/date_time.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a stored document compares with the one sent.
struct DocumentLikeness {
    bool sameContent = false;  // the header and every line as sent
    // Another till could have changed the one sent into it (the same
    // partner and products, the figures or remarks changed).
    bool changedFromSent = false;
    std::int32_t savedBy = 0;  // the employee who saved or cancelled it last
    bool cancelled = false;
};

// How to look for one document being saved.
struct StoredDocumentProbe {
    std::string table;      // "PO", "SO", "Shift", "Stock"
    std::string condition;  // the List condition of the candidates (their branch), cancelled or not
    int textsAfterDate = 0;            // the texts of a List row after its date
    int numberText = 0;                // which of them names the document for the employee
    std::int32_t employee = 0;         // who saves it
    // The newest candidate before the save was sent: only documents above it
    // can be the one this save stored.
    std::int32_t newestBefore = 0;
    // The stored document `oid` against the one sent.
    std::function<DocumentLikeness(WWWconnection &, std::int32_t oid)> compare;
    // Whether the stored document `oid` holds what was sent.
    bool holdsSent(WWWconnection &connection, std::int32_t oid) const { return compare(connection, oid).sameContent; }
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

// What the lookup found: the finding told to the employee, and the
// document the window shows when it is taken as this save's (the one
// stored or cancelled, or the likeliest of those that may be it).
struct DocumentLookup {
    DoubtFinding finding;
    std::optional<FoundDocument> document;
};

// Each throws ConnectionLost when the connection fails.
// The oid to note in `newestBefore` right before sending (0 when there is none).
std::int32_t newestCandidate(WWWconnection &connection, const StoredDocumentProbe &probe);
DocumentLookup findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe);
