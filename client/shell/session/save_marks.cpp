/*
 * Keeps a stack of armed save marks for each connection. Each ArmedSaveMark pushes itself on
 * construction and restores the mark it hid on destruction, so the innermost mark is the one
 * found. sendArmedMark, called before a request goes out, sends that mark once, ahead of the first
 * write, as a SaveMark request of its own. findSaveMark later asks the server what a marked write
 * made.
 */
#include "client/shell/session/save_marks.h"

#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"
#include "common/protocol/protocol_codes.h"

#include <map>

namespace {

// The program has one connection; tests run several, each armed on its own.
std::map<const WWWconnection *, ArmedSaveMark *> &armedMarks() {
    static std::map<const WWWconnection *, ArmedSaveMark *> marks;
    return marks;
}

bool carriesMark(std::int32_t code) {
    return code == Insert || code == Update || code == Delete || code == ChangePassword;
}

}  // namespace

ArmedSaveMark::ArmedSaveMark(WWWconnection &connection, std::vector<std::int32_t> continued)
    : connection_(&connection), continued_(std::move(continued)) {
    // operator[] inserts a null entry for a connection that has none, so the first mark's outer_
    // is null and its destructor erases the key.
    ArmedSaveMark *&armed = armedMarks()[connection_];
    outer_ = armed;
    armed = this;
}

ArmedSaveMark::~ArmedSaveMark() {
    if (outer_)
        armedMarks()[connection_] = outer_;
    else
        armedMarks().erase(connection_);
}

void sendArmedMark(WWWconnection &connection, std::int32_t requestCode) {
    if (!carriesMark(requestCode)) return;
    const auto found = armedMarks().find(&connection);
    // One mark, one write: a second write of the same save goes unmarked.
    if (found == armedMarks().end() || found->second->sent_) return;
    ArmedSaveMark &armed = *found->second;
    // SaveMark is not a marked write, so the exchange for this request passes through
    // sendArmedMark without recursing.
    ClientRequest request(SaveMark);
    request.putInt32(static_cast<std::int32_t>(SaveMarkKind::markNextWrite));
    request.putText(armed.mark_, "mark");
    request.putInt32(static_cast<std::int32_t>(armed.continued_.size()));
    for (const std::int32_t line : armed.continued_) request.putInt32(line);
    // A refused mark cannot be carried: the write must not go out unmarked.
    if (replyStatusAndReason(connection, request).status != Ok) {
        dropConnection(connection);
        throw ConnectionLost("the server refused the save's mark", ConnectionLost::notSent);
    }
    // This is set only after an Ok. A refusal or a lost mark leaves reachedServer false.
    armed.sent_ = true;
}

SaveMarkFinding findSaveMark(WWWconnection &connection, const std::string &mark) {
    ClientRequest request(SaveMark);
    request.putInt32(static_cast<std::int32_t>(SaveMarkKind::findMark));
    request.putText(mark, "mark");
    ServerReply reply = exchange(connection, request);
    SaveMarkFinding finding;
    // Any status other than Ok reads no further fields before finish.
    finding.stored = reply.getInt32() == Ok;
    if (finding.stored) {
        finding.table = reply.getText();
        finding.oid = reply.getInt32();
        finding.number = reply.getText();
        finding.write = reply.getInt32();
        finding.later = reply.getInt32();
        finding.laterBy = reply.getText();
        finding.laterDate = reply.getInt32();
    }
    reply.finish();
    return finding;
}
