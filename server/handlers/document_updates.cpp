#include "server/handlers/document_updates.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "common/wire/record_forms.h"
#include "server/handlers/refusal_texts.h"
#include "server/handlers/reply.h"
#include "server/postings/line_postings.h"
#include "server/postings/stock_reversals.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

int cannotChange(ChangeRequest &request) { return refuseWithText(request.connection, request.db, cannotChangeText); }

bool branchExists(ChangeRequest &request, std::int32_t branch) {
    return loadRecord<Branch>(request.db, branch).has_value();
}

// The lines of `sent` that repeat a stored line (each stored line repeated
// once at most): the index of the stored line, or -1 for a line that is new
// or changed. A sent line takes the first stored line like it that no earlier
// sent line took. Against another branch nothing is repeated. `same` must be
// an equivalence that `hash` respects; the stored lines are grouped by it so
// that a large order is matched in one pass.
template <class Line, class Same, class Hash>
std::vector<int> repeatedLines(const std::vector<Line> &stored, const std::vector<Line> &sent, bool sameBranch,
                               Same same, Hash hash) {
    std::vector<int> repeated(sent.size(), -1);
    if (!sameBranch) return repeated;
    std::unordered_map<Line, std::deque<int>, Hash, Same> untaken(stored.size(), hash, same);
    for (std::size_t old = 0; old < stored.size(); ++old) untaken[stored[old]].push_back(int(old));
    for (std::size_t line = 0; line < sent.size(); ++line) {
        const auto alike = untaken.find(sent[line]);
        if (alike == untaken.end() || alike->second.empty()) continue;
        repeated[line] = alike->second.front();
        alike->second.pop_front();
    }
    return repeated;
}

std::size_t hashCombined(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t productQuantityHash(std::int32_t product, std::int32_t quantity) {
    return hashCombined(std::hash<std::int32_t>{}(product), std::hash<std::int32_t>{}(quantity));
}

// The stored lines no sent line repeats: those whose postings are reversed.
template <class Line>
std::vector<Line> linesLeft(const std::vector<Line> &stored, const std::vector<int> &repeated) {
    std::vector<bool> kept(stored.size(), false);
    for (int old : repeated)
        if (old >= 0) kept[std::size_t(old)] = true;
    std::vector<Line> left;
    for (std::size_t old = 0; old < stored.size(); ++old)
        if (!kept[old]) left.push_back(stored[old]);
    return left;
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
    order.oid = old.oid;
    order.id = old.id;
    order.cancel = old.cancel;
    order.employee = request.actor.oid;
    order.pItems.clear();
    for (std::int32_t count = getInt32(request.connection), i = 0; i < count; ++i)
        unpackPItem(order.pItems.emplace_back(), request.connection);
    const std::vector<int> repeated =
        repeatedLines(old.pItems, order.pItems, order.branch == old.branch,
                      [](const PItem &a, const PItem &b) { return a == b; },
                      [](const PItem &line) {
                          // std::hash<float> gives 0.0 and -0.0, which compare equal, one hash.
                          return hashCombined(productQuantityHash(line.product, line.quantity),
                                              std::hash<float>{}(line.price));
                      });
    PO changed = old;
    changed.pItems = linesLeft(old.pItems, repeated);
    if (const PostingResult reversed = reverseStock(request.db, changed); !reversed) {
        refuseWithText(request.connection, request.db, purchaseChangeRefusalText(reversed));
        return;
    }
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
    const std::vector<int> repeated =
        repeatedLines(old.items, order.items, order.branch == old.branch, [](const SItem &a, const SItem &b) {
            return a.product == b.product && a.quantity == b.quantity;
        }, [](const SItem &line) { return productQuantityHash(line.product, line.quantity); });
    SO changed = old;
    changed.items = linesLeft(old.items, repeated);
    if (!reverseStock(request.db, changed) || !branchExists(request, order.branch)) {
        cannotChange(request);
        return;
    }
    for (std::size_t line = 0; line < order.items.size(); ++line) {
        SItem &item = order.items[line];
        if (repeated[line] >= 0) {
            item.cost = old.items[std::size_t(repeated[line])].cost;
            continue;
        }
        const PostingResult posted = postSalesLine(request.db, order.branch, item);
        if (!posted) {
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
