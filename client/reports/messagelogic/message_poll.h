#pragma once
// The main window's staff message poll, without the window: its interval,
// the one-time notice `newMessageNotice`, and what a tick does with the
// number of new messages.
//
//     MessagePoll poll;                       // at login: poll.loggedIn()
//     timer.setInterval(poll.interval());
//     switch (poll.tick(connection, employeeOid)) {
//     case MessagePoll::Step::refreshList: messageList->refresh(); break;
//     case MessagePoll::Step::announce: colour sky blue; messageBox(newMessagesText(poll.lastCount())); break;
//     default: break;
//     }
//
// While the message list is open the poll runs every 5 seconds and refreshes
// it; while it is closed every 30 seconds, and the first tick that finds new
// messages announces them once. The notice is armed again at login and
// whenever the list is opened.
#include "common/protocol/www_connection.h"

#include <chrono>
#include <cstdint>
#include <string>

class MessagePoll {
public:
    enum class Step {
        nothing,      // no new message, or another request is running
        refreshList,  // the list is open: reload it
        announce,     // the list is closed: colour the window and tell once
    };

    std::chrono::milliseconds openInterval{5000};
    std::chrono::milliseconds closedInterval{30000};
    bool newMessageNotice = false;

    void loggedIn() { newMessageNotice = true; }
    void listOpened();
    void listClosed() { listOpen_ = false; }
    bool listOpen() const { return listOpen_; }
    std::chrono::milliseconds interval() const { return listOpen_ ? openInterval : closedInterval; }

    // What the number of new messages calls for; clears the notice when it
    // announces.
    Step afterCount(std::int32_t count);
    // Asks the server (Get "EmpMsgCheck") and decides. Skips the turn while
    // another request waits for its reply. Throws ConnectionLost when the
    // connection fails: the main window then offers to reconnect.
    Step tick(WWWconnection &connection, std::int32_t employee);

    // The count of the last tick that asked.
    std::int32_t lastCount() const { return lastCount_; }

private:
    bool listOpen_ = false;
    std::int32_t lastCount_ = 0;
};

// "你有 3 個新信息."
std::string newMessagesText(std::int32_t count);
