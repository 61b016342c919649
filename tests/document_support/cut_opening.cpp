/*
 * Opens a document once for each possible cut: the relay drops request 0, then 1, and so on, and
 * each try is checked until one reading runs whole, whose request count is returned.
 */
#include "tests/document_support/cut_opening.h"

#include "client/shell/modules/request_guard.h"
#include "tests/support/opening_watch.h"

#include <gtest/gtest.h>

#include <string>

int openWithEachRequestCut(RelayedSession &relayed, const QString &windowTitle,
                           const std::function<void(QWidget *)> &look, const std::function<void()> &open) {
    // A reading of more requests than this never ends.
    constexpr int mostRequests = 10;
    for (int requests = 0; requests < mostRequests; ++requests) {
        SCOPED_TRACE("requests before the cut: " + std::to_string(requests));
        EXPECT_TRUE(reconnectIfLost(relayed.connection()));
        const int cutsBefore = relayed.relay.cuts();
        relayed.relay.cutNext(CuttingProxy::Cut::beforeServer, requests);
        OpeningWatch watch(windowTitle, look);
        open();
        // If the relay's cut count did not change during open(), the reading ended before the
        // armed request, so `requests` is how many it made. For example, a three-request reading
        // cut at 3 leaves the count unchanged and returns 3.
        if (relayed.relay.cuts() == cutsBefore) {
            // Disarms the cut still waiting, so later traffic goes through.
            relayed.relay.cutNext(CuttingProxy::Cut::none);
            EXPECT_TRUE(watch.messages.isEmpty());
            EXPECT_TRUE(watch.opened);
            return requests;
        }
        EXPECT_EQ(watch.messages, QStringList{"無法連線, 請從新連線."});
        EXPECT_FALSE(watch.opened);
    }
    ADD_FAILURE() << "the reading never ran whole";
    return mostRequests;
}
