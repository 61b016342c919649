/*
 * Looks for a document whose save reply was lost by listing the probe's candidates above a noted
 * oid, at every date, page by page. newestCandidate is called before sending to note that oid.
 * After the loss, findStoredDocument compares each newer candidate with what was sent, through the
 * probe's compare. It sorts each one into this save's, a cancelled one, or one another employee
 * saved last. Both go through candidatePages, so they list the same table, condition and date
 * range.
 */
#include "client/documents/saving/stored_document.h"

#include "client/shell/lists/record_requests.h"
#include "client/shell/session/list_pages.h"

#include <algorithm>

namespace {

// The probe's candidates above `above`, of every date.
ListPages candidatePages(WWWconnection &connection, const StoredDocumentProbe &probe, std::int32_t above) {
    // Both dates span the whole range, so only the oid bounds the list.
    return ListPages(connection, probe.table, probe.condition, SearchCondition::Form::continuation, above,
                     [](ClientRequest &request) { request.putInt32(anyDate).putInt32(lastDate); });
}

FoundDocument candidateRow(ServerReply &reply, std::int32_t oid, int textsAfterDate) {
    FoundDocument row;
    row.oid = oid;
    row.date = reply.getInt32();
    // The texts are read in order after the date, so `textsAfterDate` must be the count each List
    // row carries.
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
            // The row is read whole, though only its oid is kept.
            candidateRow(reply, oid, probe.textsAfterDate);
            greatest = std::max(greatest, oid);
        });
        // Example: the first pass above 0 sees oids 7, 12 and 9, so greatest becomes 12; the next
        // pass asks above 12, and if it sees none, greatest stays 12 and is returned.
        if (greatest == newest || pages.finished()) return greatest;
        newest = greatest;
    }
}

DocumentLookup findStoredDocument(WWWconnection &connection, const StoredDocumentProbe &probe) {
    ListPages pages = candidatePages(connection, probe, probe.newestBefore);
    std::vector<FoundDocument> fresh;
    struct Candidate {
        FoundDocument row;
        DocumentLikeness likeness;
    };
    std::optional<Candidate> cancelled;
    std::vector<Candidate> others;  // another employee saved them last
    while (pages.next([&](ServerReply &reply, std::int32_t oid, bool again) {
        FoundDocument row = candidateRow(reply, oid, probe.textsAfterDate);
        if (!again) fresh.push_back(std::move(row));
    })) {
        for (FoundDocument &row : fresh) {
            const DocumentLikeness likeness = probe.compare(connection, row.oid);
            // A match this employee saved last ends the search at once, and later pages are not
            // read.
            if (likeness.sameContent && !likeness.cancelled && likeness.savedBy == probe.employee) {
                DoubtFinding stored(true);
                return {stored, std::move(row)};
            }
            if (likeness.sameContent && likeness.cancelled) {
                // Only the first cancelled match is kept.
                if (!cancelled) cancelled = Candidate{std::move(row), likeness};
            } else if ((likeness.sameContent || likeness.changedFromSent) && !likeness.cancelled &&
                       likeness.savedBy != probe.employee) {
                others.push_back({std::move(row), likeness});
            }
        }
        fresh.clear();
    }
    const auto named = [&](const Candidate &candidate) {
        return DoubtCandidate{QString::fromStdString(candidate.row.texts.at(std::size_t(probe.numberText))),
                              QString::fromStdString(employeeName(connection, candidate.likeness.savedBy)),
                              candidate.likeness.sameContent};
    };
    // A cancelled match outranks any saved by another employee; with neither, the lookup returns
    // no document and a default finding.
    if (cancelled) return {{DoubtFinding::Kind::cancelled, {named(*cancelled)}}, cancelled->row};
    if (others.empty()) return {};
    // Those holding everything sent first: the likeliest.
    std::stable_partition(others.begin(), others.end(),
                          [](const Candidate &candidate) { return candidate.likeness.sameContent; });
    std::vector<DoubtCandidate> candidates;
    for (const Candidate &candidate : others) candidates.push_back(named(candidate));
    return {{DoubtFinding::Kind::uncertain, std::move(candidates)}, others.front().row};
}
