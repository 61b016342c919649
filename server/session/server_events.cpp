/*
 * Routes log lines and login-list changes to the installed observer under one mutex, so replacing
 * the observer waits out any call still in progress. The login registry is created and wired to
 * the observer on first use.
 */
#include "server/session/server_events.h"

#include <iostream>
#include <mutex>

#include "common/db/zelbo_database.h"
#include "server/session/printable_text.h"

namespace {

std::mutex observerMutex;  // held while the observer is called or replaced
ServerObserver *currentObserver = nullptr;

LoginRegistry &registryWithObserver() {
    static LoginRegistry registry;
    static std::once_flag wired;
    // call_once installs the listener exactly once, even when several threads reach the registry
    // first at the same time.
    std::call_once(wired, [] {
        registry.setListener([](const std::vector<LoginRow> &rows) {
            std::lock_guard lock(observerMutex);
            if (currentObserver) currentObserver->loginsChanged(rows);
        });
    });
    return registry;
}

}  // namespace

void setServerObserver(ServerObserver *observer) {
    std::lock_guard lock(observerMutex);
    currentObserver = observer;
}

void serverLog(const std::string &line) {
    // Escaping runs before the lock is taken, which keeps the locked section short.
    const std::string printable = printableText(line);
    std::lock_guard lock(observerMutex);
    if (currentObserver) currentObserver->logLine(printable);
    else std::clog << printable << '\n';
}

void reportDiskFailure(zelboDatabase &database) {
    database.setDiskFailureListener([] { serverLog(diskFailedMessage); });
}

LoginRegistry &serverLogins() { return registryWithObserver(); }
