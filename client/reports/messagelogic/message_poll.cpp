/*
 * Decides what each poll of the new-message count leads to. Between calls it keeps the last count,
 * whether the list is open, and the one-time notice.
 */
#include "client/reports/messagelogic/message_poll.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_requests.h"

void MessagePoll::listOpened() {
    listOpen_ = true;
    newMessageNotice = true;
}

MessagePoll::Step MessagePoll::afterCount(std::int32_t count) {
    lastCount_ = count;
    if (count < 1) return Step::nothing;
    if (listOpen_) return Step::refreshList;
    if (!newMessageNotice) return Step::nothing;
    newMessageNotice = false;
    return Step::announce;
}

MessagePoll::Step MessagePoll::tick(WWWconnection &connection, std::int32_t employee) {
    // Skipping leaves lastCount and the notice unchanged, so the next tick decides afresh.
    if (requestInProgress()) return Step::nothing;
    return afterCount(newMessageCount(connection, employee));
}

std::string newMessagesText(std::int32_t count) { return "你有 " + std::to_string(count) + " 個新信息."; }
