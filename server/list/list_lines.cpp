#include "server/list/list_tables.h"

#include "common/core/number_text.h"
#include "common/protocol/wire_values.h"
#include "common/records/record_access.h"
#include "server/list/list_texts.h"

#include <algorithm>
#include <functional>

namespace {

// Reads the document's oid and writes one row per line, in line order,
// then the end mark (alone when there is no such document).
template <class Document, class Line>
void listLines(WWWconnection &connection, zelboDatabase &database, std::vector<Line> Document::*lines,
               const std::function<void(const Line &, const Document &, const Product &)> &putRow) {
    const std::int32_t oid = getInt32(connection);
    if (const std::optional<Document> document = loadRecord<Document>(database, oid)) {
        for (const Line &line : (*document).*lines) {
            // A product removed since shows empty texts.
            const Product product = loadRecord<Product>(database, line.product).value_or(Product{});
            putRow(line, *document, product);
        }
    }
    putEndMark(connection);
}

bool hasRowAt(const Product &product, std::int32_t branch) {
    return std::any_of(product.branchInfos.begin(), product.branchInfos.end(),
                       [&](const BranchInfo &info) { return info.branch == branch; });
}

}  // namespace

void listPurchaseLines(WWWconnection &connection, zelboDatabase &database) {
    listLines<PO, PItem>(connection, database, &PO::pItems, [&](const PItem &line, const PO &, const Product &product) {
        putText(connection, oidText(line.product));
        putText(connection, product.id);
        putText(connection, product.name);
        putText(connection, amountText(line.quantity));
        // An amount text that reads back as the price stored: a window that
        // saves the order again sends it back unchanged.
        putText(connection, storedAmountText(line.price));
    });
}

void listSalesLines(WWWconnection &connection, zelboDatabase &database) {
    listLines<SO, SItem>(connection, database, &SO::items, [&](const SItem &line, const SO &, const Product &product) {
        putText(connection, oidText(line.product));
        putText(connection, product.id);
        putText(connection, product.name);
        putText(connection, amountText(line.quantity));
        // An amount text that reads back as the cost stored: the window's
        // amounts round once, as the list's sums do.
        putText(connection, storedAmountText(line.cost));
    });
}

// Always five texts, so the client stays in step: the cost is the product's
// average cost when it is kept at the receiving branch, else "0.00".
void listTransferLines(WWWconnection &connection, zelboDatabase &database) {
    listLines<Shift, ShItem>(connection, database, &Shift::items,
                             [&](const ShItem &line, const Shift &shift, const Product &product) {
                                 putText(connection, oidText(line.product));
                                 putText(connection, product.id);
                                 putText(connection, amountText(line.quantity));
                                 putText(connection, hasRowAt(product, shift.to) ? costText(product.averageCost) : "0.00");
                                 putText(connection, product.name);
                             });
}
