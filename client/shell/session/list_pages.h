#pragma once
// A List selection read page by page from its first row, for a look-up that
// must see more of it than one page holds (every look-alike of a record,
// every document newer than the one noted before a save). Each page is a
// request of its own: rows stored meanwhile push the later ones down, so a
// row may come twice but is never passed over.
//
//     ListPages pages(connection, "Supplier", [&](ClientRequest &request, std::int32_t start) {
//         request.putText(condition, "搜尋條件").putInt32(start);
//     });
//     while (pages.next([&](ServerReply &reply, std::int32_t oid) { ...read the rest of the row })) {}
#include "client/shell/session/client_request.h"
#include "client/shell/session/server_reply.h"

#include <cstdint>
#include <functional>
#include <string>

class ListPages {
public:
    // `putFields` puts what follows the table name, the page's first row
    // `start` among it.
    using PutFields = std::function<void(ClientRequest &, std::int32_t start)>;
    // Reads what follows the oid text that opens a row.
    using ReadRow = std::function<void(ServerReply &, std::int32_t oid)>;

    ListPages(WWWconnection &connection, std::string table, PutFields putFields);

    // Reads the next page, each of its rows through `readRow`; false when
    // the selection has no further row. Throws ConnectionLost, also for a
    // row whose first text is not an oid.
    bool next(const ReadRow &readRow);

private:
    WWWconnection &connection_;
    std::string table_;
    PutFields putFields_;
    std::int32_t rowsRead_ = 0;
    bool ended_ = false;
};
