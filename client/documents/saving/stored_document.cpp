#include "client/documents/saving/stored_document.h"

#include "client/shell/session/list_pages.h"

#include <algorithm>

namespace {

// The probe's candidates above `above`, of every date.
ListPages candidatePages(WWWconnection &connection, const StoredDocumentProbe &probe, std::int32_t above) {
    return ListPages(connection, probe.table, probe.condition, SearchCondition::Form::continuation, above,
                     [](ClientRequest &request) { request.putInt32(anyDate).putInt32(lastDate); });
}

FoundDocument candidateRow(ServerReply &reply, std::int32_t oid, int textsAfterDate) {
    FoundDocument row;
    row.oid = oid;
    row.date = reply.getInt32();
    for (int i = 0; i < textsAfterDate; ++i) row.texts.push_back(reply.getText());
    return row;
}

}  // namespace

std::int32_t newestCandidate(WWWconnection &connection, const StoredDocumentProbe &probe) {
    // A page holds the newest by date, which need not be the newest by oid:
    // ask above the greatest oid seen until nothing is.
    std::int32_t newest = 0;
    for (;;) {
        ListPages pages = candidatePages(connection, probe, newest);
        std::int32_t greatest = newest;
        pages.next([&](ServerReply &reply, std::int32_t oid, bool) {
            candidateRow(reply, oid, probe.textsAfterDate);
            greatest = std::max(greatest, oid);
        });
        if (greatest == newest || pages.finished()) return greatest;
        newest = greatest;
    }
}

std::optional<FoundDocument> findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe) {
    ListPages pages = candidatePages(connection, probe, probe.newestBefore);
    std::vector<FoundDocument> fresh;
    while (pages.next([&](ServerReply &reply, std::int32_t oid, bool again) {
        FoundDocument row = candidateRow(reply, oid, probe.textsAfterDate);
        if (!again) fresh.push_back(std::move(row));
    })) {
        for (FoundDocument &candidate : fresh)
            if (probe.sameDocument(connection, candidate.oid)) return std::move(candidate);
        fresh.clear();
    }
    return std::nullopt;
}
