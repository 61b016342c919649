#pragma once
// Every record of a List selection above an oid, for a look-up that must see
// each of them once even while other tills store, cancel, delete and redate
// records (every look-alike of a record, every document stored after the
// one noted before a save). Offset paging cannot promise that: a row that
// leaves the selection, or moves in its order, shifts the later rows past
// the next page's start. So each request asks for the first page of an oid
// range (oids never change): a page that holds its range's whole count has
// read all the range held when the server answered; otherwise the range is
// cut in two and each part asked again. So a record that is in the
// selection all the while is read, exactly once; one that comes or goes
// meanwhile may or may not be. A row may come in more than one request; it
// is read once.
//
//     ListPages pages(connection, "Supplier", "name='大昌'", SearchCondition::Form::standalone, 0,
//                     [](ClientRequest &) {});
//     while (pages.next([&](ServerReply &reply, std::int32_t oid, bool again) { ...read the rest of the row })) {}
#include "client/shell/listlogic/search_condition.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/server_reply.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class ListPages {
public:
    // Puts what comes between the table name and the condition (a date
    // range, a branch); the condition and the start follow.
    using PutFields = std::function<void(ClientRequest &)>;
    // Reads what follows the oid text that opens a row; `again` when the
    // row was read in an earlier request (its texts must still be read).
    using ReadRow = std::function<void(ServerReply &, std::int32_t oid, bool again)>;

    // The records of `condition` whose oid is above `above`.
    ListPages(WWWconnection &connection, std::string table, std::string condition, SearchCondition::Form form,
              std::int32_t above, PutFields putFields);

    // Sends the next request and reads its rows through `readRow`; false,
    // without a request, once every record has been read. Throws
    // ConnectionLost, also for a row whose first text is not an oid.
    bool next(const ReadRow &readRow);
    // Whether every record has been read.
    bool finished() const { return ranges_.empty(); }

private:
    // The oids above `low` up to `high`.
    struct OidRange {
        std::int64_t low = 0;
        std::int64_t high = 0;
    };
    std::string conditionFor(const OidRange &range) const;
    void cut(const OidRange &range, const std::vector<std::int32_t> &pageOids);

    WWWconnection &connection_;
    std::string table_;
    std::string condition_;
    SearchCondition::Form form_;
    PutFields putFields_;
    std::vector<OidRange> ranges_;  // still to read, the next one last
    std::set<std::int32_t> read_;
};
