#pragma once
// The list of logged-in staff: one row per logged-in session, as the server
// window's grid shows it and the staff-message listing reads it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct LoginRow {
    std::int32_t oid = 0;   // the employee's oid
    std::string loginTime;  // date and time of the login, as text
    std::string name;       // the employee's name
    std::string ip;         // the client's address
};

// "總登入: " and the number of logged-in sessions.
std::string totalLoginText(size_t count);

// Thread-safe: workers add and remove rows while the window and the List
// request read snapshots. A row belongs to one session, identified by a key
// the caller chooses (the server uses its connection), so a Logout removes
// the row of its own session even when the same employee is logged in
// several times.
class LoginRegistry {
public:
    using SessionKey = const void *;
    using Listener = std::function<void(const std::vector<LoginRow> &rows)>;

    // Adds the row of the session; a session that already has a row (a
    // repeated Login on the same connection) has it replaced in place.
    void add(SessionKey session, LoginRow row);

    // Removes the row of the session; false when it had none.
    bool remove(SessionKey session);

    // The rows in login order.
    std::vector<LoginRow> snapshot() const;
    size_t count() const;

    // Called after every change with the rows as they are now, one change
    // at a time and in order. The listener may read the registry but must
    // not change it.
    void setListener(Listener listener);

private:
    struct Entry {
        SessionKey session;
        LoginRow row;
    };
    void notify(const std::vector<LoginRow> &rows);

    mutable std::mutex rowsMutex;
    std::vector<Entry> entries;
    std::mutex changeMutex;  // held across a change and its notification
    Listener listener;
};
