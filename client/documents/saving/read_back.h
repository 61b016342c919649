#pragma once
// A stored document read back into its window, after its save was found
// stored: what the window then shows is what the server holds.
#include "client/shell/modules/request_guard.h"

#include <functional>
#include <optional>

// `get` reads the document's header, `show` puts it (and, reading them, its
// lines) into the window. False when the connection failed (the employee has
// been told) or the server does not have the document.
template <class Header>
bool readBackDocument(QWidget *owner, const std::function<std::optional<Header>()> &get,
                      const std::function<void(const Header &)> &show) {
    std::optional<Header> stored;
    return runRequests(owner, [&] {
               stored = get();
               if (stored) show(*stored);
           }) &&
           stored;
}
