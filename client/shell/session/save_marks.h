#pragma once
// The marks of the client's saves (common/protocol/save_mark.h). A save arms
// its connection with a fresh mark; the request path sends the mark to the
// server right before the next write goes out (Insert, Update, Delete,
// ChangePassword), so the write carries it whatever the window sends first.
// Once the server took the mark, a write whose reply is lost is asked about
// by that mark; when the mark itself got no answer, the write never left.
//
//     ArmedSaveMark armed(connection);
//     try { send(); } catch (const ConnectionLost &) { if (armed.reachedServer()) inDoubt = armed.mark(); }
#include "common/protocol/save_mark.h"
#include "common/protocol/www_connection.h"

#include <cstdint>
#include <string>
#include <vector>

class ArmedSaveMark {
public:
    // `continued`: for a document's Update, the stored line each sent line
    // continues (-1 for a new line). One armed inside another (a save run by
    // another's send) marks the next write until it ends.
    explicit ArmedSaveMark(WWWconnection &connection, std::vector<std::int32_t> continued = {});
    ~ArmedSaveMark();
    ArmedSaveMark(const ArmedSaveMark &) = delete;
    ArmedSaveMark &operator=(const ArmedSaveMark &) = delete;

    const std::string &mark() const { return mark_; }
    // The server took the mark: a write may have gone out with it.
    bool reachedServer() const { return sent_; }

private:
    friend void sendArmedMark(WWWconnection &, std::int32_t);

    const WWWconnection *connection_;
    ArmedSaveMark *outer_;
    std::string mark_ = freshSaveMark();
    std::vector<std::int32_t> continued_;
    bool sent_ = false;
};

// Called by the request path before a request goes out: a write on an
// armed connection is preceded by its mark (throws ConnectionLost, the
// write unsent, when the mark gets no answer).
void sendArmedMark(WWWconnection &connection, std::int32_t requestCode);

// What the write carrying `mark` made, if anything; throws ConnectionLost.
SaveMarkFinding findSaveMark(WWWconnection &connection, const std::string &mark);
