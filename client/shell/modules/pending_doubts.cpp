#include "client/shell/modules/pending_doubts.h"

#include "client/shell/session/session_errors.h"
#include "common/widgets/dialogs.h"

#include <deque>

namespace {

std::deque<PendingDoubt> &pending() {
    static std::deque<PendingDoubt> doubts;
    return doubts;
}

QString toldOf(const PendingDoubt &doubt, const DoubtFinding &finding) {
    switch (finding.kind) {
    case DoubtFinding::Kind::stored: return doubt.found;
    case DoubtFinding::Kind::cancelled: return describeFinding(doubt.cancelled, finding);
    case DoubtFinding::Kind::uncertain: return describeFinding(doubt.uncertain, finding);
    case DoubtFinding::Kind::notStored: break;
    }
    return doubt.notStored;
}

}  // namespace

void keepPendingDoubt(PendingDoubt doubt) { pending().push_back(std::move(doubt)); }

bool hasPendingDoubts() { return !pending().empty(); }

bool settlePendingDoubts(WWWconnection &connection, QWidget *owner) {
    // The lookup, the refresh and the message may each run the event loop
    // (the wait box, a box of the list), where the poll may settle too:
    // each doubt leaves the queue before it is looked for.
    while (!pending().empty()) {
        PendingDoubt doubt = std::move(pending().front());
        pending().pop_front();
        DoubtFinding finding;
        try {
            finding = doubt.wentIn(connection);
        } catch (const ConnectionLost &) {
            pending().push_front(std::move(doubt));
            return false;
        } catch (const UnsendableText &) {
            pending().push_front(std::move(doubt));
            return false;  // what went out once goes again: never seen
        }
        if (doubt.refresh) doubt.refresh();
        messageBox(toldOf(doubt, finding), owner);
    }
    return true;
}

void forgetPendingDoubts() { pending().clear(); }
