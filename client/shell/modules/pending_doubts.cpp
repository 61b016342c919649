#include "client/shell/modules/pending_doubts.h"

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
    // A message box runs the event loop, where the poll may settle too:
    // each doubt leaves the queue before it is told about.
    while (!pending().empty()) {
        bool found = false;
        try {
            found = pending().front().wentIn(connection);
        } catch (const ConnectionLost &) {
            return false;
        } catch (const UnsendableText &) {
            return false;  // what went out once goes again: never seen
        }
        const PendingDoubt settled = std::move(pending().front());
        pending().pop_front();
        if (settled.refresh) settled.refresh();
        messageBox(found ? settled.found : settled.notStored, owner);
    }
    return true;
}

void forgetPendingDoubts() { pending().clear(); }
