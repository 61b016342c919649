/*
 * Updates a stored purchase or sales order. The sent header and lines overlay the stored order
 * while the identity, number and cancel flag stay as stored. keptLines then matches each sent line
 * to the stored line it keeps. The stored lines nobody kept are reversed as one document. Only the
 * sent lines that keep nothing are posted, into the possibly new branch. Only then is the order
 * stored and -1 answered.
 */
#include "server/handlers/document_updates.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/record_forms.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/line_matching.h"
#include "server/handlers/reply.h"
#include "server/postings/line_postings.h"
#include "server/postings/stock_reversals.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The int is ignored by every caller here: each returns right after.
int cannotChange(ChangeRequest &request) { return refuseWithText(request.connection, request.db, cannotChangeText); }

bool branchExists(ChangeRequest &request, std::int32_t branch) {
    return loadRecord<Branch>(request.db, branch).has_value();
}

std::size_t hashCombined(std::size_t seed, std::size_t value) {
    // Mixes value into seed, so the result depends on the order of the two arguments.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t productQuantityHash(std::int32_t product, std::int32_t quantity) {
    // Lines with equal product and quantity always hash alike, which likeness matching needs.
    return hashCombined(std::hash<std::int32_t>{}(product), std::hash<std::int32_t>{}(quantity));
}

template <class Line>
bool sameProduct(const Line &a, const Line &b) {
    // Used for the client-named matching: a named stored line must at least be of the same
    // product.
    return a.product == b.product;
}

// The stored line each sent line keeps: by the client's names when it sent
// them, else by likeness. Empty when the names do not fit the update.
template <class Line, class Same, class Hash>
std::optional<std::vector<int>> keptLines(const ChangeRequest &request, const std::vector<Line> &stored,
                                          const std::vector<Line> &sent, bool sameBranch, Same same, Hash hash) {
    // Client-named matching is used whenever names came with the save mark. It gives nullopt when
    // they do not fit, and the callers refuse then.
    if (!request.continued.empty())
        return continuedLines(stored, sent, request.continued, sameBranch, same, sameProduct<Line>);
    return repeatedLines(stored, sent, sameBranch, same, hash);
}

}  // namespace

// A line sent again as it is stored stays posted as it is: only the lines
// that changed are reversed and posted, so an order saved again keeps every
// figure nobody typed (its products' purchase and average costs, the cost
// each sales line left with).
void updatePO(ChangeRequest &request, std::int32_t key) {
    PO order;
    if (!loadRecord(request.db, key, order)) {
        cannotChange(request);
        return;
    }
    const PO old = order;
    unpackPOHeader(order, request.connection);
    // The header unpack may overwrite these fields, so they are restored from the stored order.
    // The actor is recorded as the one who changed it.
    order.oid = old.oid;
    order.id = old.id;
    order.cancel = old.cancel;
    order.employee = request.actor.oid;
    order.pItems.clear();
    // The lines are read from the wire after the header; a negative count reads none.
    for (std::int32_t count = getInt32(request.connection), i = 0; i < count; ++i)
        unpackPItem(order.pItems.emplace_back(), request.connection);
    // A purchase line is kept only when identical to a stored one. The hash covers product,
    // quantity and price so that equal lines hash equally.
    const std::optional<std::vector<int>> kept =
        keptLines(request, old.pItems, order.pItems, order.branch == old.branch,
                  [](const PItem &a, const PItem &b) { return a == b; },
                  [](const PItem &line) {
                      // std::hash<float> gives 0.0 and -0.0, which compare equal, one hash.
                      return hashCombined(productQuantityHash(line.product, line.quantity),
                                          std::hash<float>{}(line.price));
                  });
    if (!kept) {
        cannotChange(request);
        return;
    }
    // repeated[i] is the stored index sent line i keeps, negative for none. For example, stored
    // A,B,C and sent A2,B give {-1,1}: A and C are reversed, A2 posted, and B left as posted.
    const std::vector<int> &repeated = *kept;
    PO changed = old;
    changed.pItems = linesLeft(old.pItems, repeated);
    // Reversal comes before any posting, so a product's stock and costs are first taken back to
    // what they were without the changed lines.
    if (const PostingResult reversed = reverseStock(request.db, changed); !reversed) {
        refuseWithText(request.connection, request.db, purchaseChangeRefusalText(reversed));
        return;
    }
    // Checked after the reversal: the old branch's postings are undone before the new branch is
    // required to exist.
    if (!branchExists(request, order.branch)) {
        cannotChange(request);
        return;
    }
    for (std::size_t line = 0; line < order.pItems.size(); ++line) {
        if (repeated[line] >= 0) continue;
        if (const PostingResult posted = postPurchaseLine(request.db, order.branch, order.pItems[line]); !posted) {
            refuseWithText(request.connection, request.db, purchaseChangeRefusalText(posted));
            return;
        }
    }
    // Stores every sent line, the kept ones as they were sent, which matched the stored ones
    // exactly.
    updateRecord(request.db, order);
    putInt32(request.connection, Ok);
}

void updateSO(ChangeRequest &request, std::int32_t key) {
    SO order;
    if (!loadRecord(request.db, key, order)) {
        cannotChange(request);
        return;
    }
    const SO old = order;
    unpackSOHeader(order, request.connection);
    order.oid = old.oid;
    order.id = old.id;
    order.cancel = old.cancel;
    order.employee = request.actor.oid;
    order.items.clear();
    for (std::int32_t count = getInt32(request.connection), i = 0; i < count; ++i)
        unpackSItem(order.items.emplace_back(), request.connection);
    // Sales lines match on product and quantity only, so a changed price alone does not repost the
    // line.
    const std::optional<std::vector<int>> kept = keptLines(
        request, old.items, order.items, order.branch == old.branch,
        [](const SItem &a, const SItem &b) { return a.product == b.product && a.quantity == b.quantity; },
        [](const SItem &line) { return productQuantityHash(line.product, line.quantity); });
    if (!kept) {
        cannotChange(request);
        return;
    }
    const std::vector<int> &repeated = *kept;
    SO changed = old;
    changed.items = linesLeft(old.items, repeated);
    // Unlike a purchase order, any failed reversal answers the general text.
    if (!reverseStock(request.db, changed) || !branchExists(request, order.branch)) {
        cannotChange(request);
        return;
    }
    for (std::size_t line = 0; line < order.items.size(); ++line) {
        SItem &item = order.items[line];
        if (repeated[line] >= 0) {
            // A kept line carries the cost stored with it, whatever cost the client sent.
            item.cost = old.items[std::size_t(repeated[line])].cost;
            continue;
        }
        const PostingResult posted = postSalesLine(request.db, order.branch, item);
        if (!posted) {
            // Only a shortage gets its own text naming the product; any other posting refusal
            // answers the general text.
            if (posted.refusal == PostingRefusal::shortage)
                refuseWithText(request.connection, request.db, shortageText(posted));
            else
                cannotChange(request);
            return;
        }
    }
    updateRecord(request.db, order);
    putInt32(request.connection, Ok);
}
