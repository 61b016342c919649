#include "client/shell/modules/pending_doubts.h"

#include "client/shell/modules/doubtful_save.h"
#include "client/shell/session/save_marks.h"
#include "client/shell/session/session_errors.h"
#include "common/widgets/dialogs.h"

#include <deque>

namespace {

std::deque<PendingDoubt> &pending() {
    static std::deque<PendingDoubt> doubts;
    return doubts;
}

}  // namespace

void keepPendingDoubt(PendingDoubt doubt) { pending().push_back(std::move(doubt)); }

bool hasPendingDoubts() { return !pending().empty(); }

bool settlePendingDoubts(WWWconnection &connection, QWidget *owner) {
    // The lookup, the refresh and the message may each run the event loop
    // (the wait box, a box of the list), where the poll may settle too:
    // each doubt leaves the queue before it is asked about.
    while (!pending().empty()) {
        PendingDoubt doubt = std::move(pending().front());
        pending().pop_front();
        SaveMarkFinding finding;
        try {
            finding = findSaveMark(connection, doubt.mark);
        } catch (const ConnectionLost &) {
            pending().push_front(std::move(doubt));
            return false;
        }
        if (doubt.refresh) doubt.refresh();
        messageBox(finding.stored ? storedText(finding, doubt.found, doubt.changed, doubt.cancelled) : doubt.notStored,
                   owner);
    }
    return true;
}

void forgetPendingDoubts() { pending().clear(); }
