#include "server/handlers/document_updates.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/record_forms.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/postings/line_postings.h"
#include "server/postings/stock_reversals.h"

namespace {

int cannotChange(ChangeRequest &request) { return refuseWithText(request.connection, request.db, cannotChangeText); }

bool branchExists(ChangeRequest &request, std::int32_t branch) {
    return loadRecord<Branch>(request.db, branch).has_value();
}

}  // namespace

void updatePO(ChangeRequest &request, std::int32_t key) {
    PO order;
    if (!loadRecord(request.db, key, order)) {
        cannotChange(request);
        return;
    }
    if (const PostingResult reversed = reverseStock(request.db, order); !reversed) {
        refuseWithText(request.connection, request.db, purchaseChangeRefusalText(reversed));
        return;
    }
    const PO old = order;
    unpackPOHeader(order, request.connection);
    order.oid = old.oid;
    order.id = old.id;
    order.cancel = old.cancel;
    order.employee = request.actor.oid;
    if (!branchExists(request, order.branch)) {
        cannotChange(request);
        return;
    }
    order.pItems.clear();
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        PItem line;
        unpackPItem(line, request.connection);
        if (const PostingResult posted = postPurchaseLine(request.db, order.branch, line); !posted) {
            refuseWithText(request.connection, request.db, purchaseChangeRefusalText(posted));
            return;
        }
        order.pItems.push_back(line);
    }
    updateRecord(request.db, order);
    putInt32(request.connection, Ok);
}

void updateSO(ChangeRequest &request, std::int32_t key) {
    SO order;
    if (!loadRecord(request.db, key, order) || !reverseStock(request.db, order)) {
        cannotChange(request);
        return;
    }
    const SO old = order;
    unpackSOHeader(order, request.connection);
    order.oid = old.oid;
    order.id = old.id;
    order.cancel = old.cancel;
    order.employee = request.actor.oid;
    if (!branchExists(request, order.branch)) {
        cannotChange(request);
        return;
    }
    order.items.clear();
    const std::int32_t count = getInt32(request.connection);
    for (std::int32_t i = 0; i < count; ++i) {
        SItem line;
        unpackSItem(line, request.connection);
        const PostingResult posted = postSalesLine(request.db, order.branch, line);
        if (!posted) {
            if (posted.refusal == PostingRefusal::shortage)
                refuseWithText(request.connection, request.db, shortageText(posted));
            else
                cannotChange(request);
            return;
        }
        order.items.push_back(line);
    }
    updateRecord(request.db, order);
    putInt32(request.connection, Ok);
}
