#include "client/documents/saving/stored_document.h"

#include "client/shell/session/list_pages.h"

#include <algorithm>

namespace {

// The probe's candidates, newest first, page by page.
ListPages candidatePages(WWWconnection &connection, const StoredDocumentProbe &probe) {
    return ListPages(connection, probe.table, [&probe](ClientRequest &request, std::int32_t start) {
        request.putInt32(probe.from).putInt32(probe.to).putText(probe.condition, "搜尋條件").putInt32(start);
    });
}

ListPages::ReadRow candidateInto(std::vector<FoundDocument> &page, int textsAfterDate) {
    return [&page, textsAfterDate](ServerReply &reply, std::int32_t oid) {
        FoundDocument row;
        row.oid = oid;
        row.date = reply.getInt32();
        for (int i = 0; i < textsAfterDate; ++i) row.texts.push_back(reply.getText());
        page.push_back(std::move(row));
    };
}

}  // namespace

std::int32_t newestCandidate(WWWconnection &connection, const StoredDocumentProbe &probe) {
    std::vector<FoundDocument> page;
    candidatePages(connection, probe).next(candidateInto(page, probe.textsAfterDate));
    std::int32_t newest = 0;
    for (const FoundDocument &candidate : page) newest = std::max(newest, candidate.oid);
    return newest;
}

std::optional<FoundDocument> findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe) {
    ListPages pages = candidatePages(connection, probe);
    std::vector<FoundDocument> page;
    while (pages.next(candidateInto(page, probe.textsAfterDate))) {
        bool olderReached = false;
        for (FoundDocument &candidate : page) {
            if (candidate.oid <= probe.newestBefore) {
                olderReached = true;
                continue;
            }
            if (probe.sameDocument(connection, candidate.oid)) return std::move(candidate);
        }
        // The rest of the selection is older still.
        if (olderReached) return std::nullopt;
        page.clear();
    }
    return std::nullopt;
}
