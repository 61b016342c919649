/*
 * Keeps the logged-in rows under two locks. rowsMutex guards the entries and is the only lock that
 * snapshot and count take. changeMutex is held by each change from its edit through its
 * notification. As a result listeners receive changes one at a time and in order, and they can
 * still read the registry while being notified.
 */
#include "server/session/login_registry.h"

#include <algorithm>

std::string totalLoginText(size_t count) { return "總登入: " + std::to_string(count); }

void LoginRegistry::add(SessionKey session, LoginRow row) {
    // Taken before rowsMutex. setListener takes it too, so the listener cannot be swapped during a
    // notification.
    std::lock_guard change(changeMutex);
    std::vector<LoginRow> rows;
    {
        std::lock_guard lock(rowsMutex);
        auto own = std::find_if(entries.begin(), entries.end(),
                                [&](const Entry &entry) { return entry.session == session; });
        if (own != entries.end()) own->row = std::move(row);
        else entries.push_back({session, std::move(row)});
        // The rows are copied under the lock, so the listener gets a consistent list after the
        // lock is released.
        for (const Entry &entry : entries) rows.push_back(entry.row);
    }
    notify(rows);
}

bool LoginRegistry::remove(SessionKey session) {
    std::lock_guard change(changeMutex);
    std::vector<LoginRow> rows;
    {
        std::lock_guard lock(rowsMutex);
        auto own = std::find_if(entries.begin(), entries.end(),
                                [&](const Entry &entry) { return entry.session == session; });
        // Nothing removed means nothing to notify.
        if (own == entries.end()) return false;
        entries.erase(own);
        for (const Entry &entry : entries) rows.push_back(entry.row);
    }
    notify(rows);
    return true;
}

std::vector<LoginRow> LoginRegistry::snapshot() const {
    std::lock_guard lock(rowsMutex);
    std::vector<LoginRow> rows;
    rows.reserve(entries.size());
    for (const Entry &entry : entries) rows.push_back(entry.row);
    return rows;
}

size_t LoginRegistry::count() const {
    std::lock_guard lock(rowsMutex);
    return entries.size();
}

void LoginRegistry::setListener(Listener newListener) {
    std::lock_guard change(changeMutex);
    listener = std::move(newListener);
}

void LoginRegistry::notify(const std::vector<LoginRow> &rows) {
    if (listener) listener(rows);
}
