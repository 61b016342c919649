#pragma once
// Opens a stored document or record again and again while the relay drops
// one request of its reading: the first, then the second, and so on, until
// the reading runs whole. Before each attempt the connection is logged in
// again, as the main window offers after a loss. Every attempt that lost a
// request must show the lost connection, once, and no window; the last one
// must open the window (`look` sees it, then it is closed) with no message.
// Returns how many requests the reading made.
//
//     const int requests = openWithEachRequestCut(*relayed, "入貨單", look, [&] { list->updateActionExecute(); });
#include "tests/document_support/relayed_session.h"

#include <QString>

#include <functional>

class QWidget;

int openWithEachRequestCut(RelayedSession &relayed, const QString &windowTitle,
                           const std::function<void(QWidget *)> &look, const std::function<void()> &open);
