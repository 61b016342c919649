#include "client/documents/saving/document_probes.h"

#include "client/shell/listlogic/search_condition.h"
#include "client/shell/lists/record_requests.h"
#include "client/shell/session/record_get.h"
#include "common/core/number_text.h"
#include "common/wire/document_forms.h"

namespace {

// A line as List "<lines>" shows it: the product oid, the quantity and (in a
// purchase order) the price, each as text.
struct ExpectedLine {
    std::int32_t product = 0;
    std::int32_t quantity = 0;
    std::optional<float> price;
};

struct LineTexts {
    std::string table;  // "PItem", "SItem", "ShItem"
    int quantity = 3;   // the column of the quantity text
    int price = 4;      // the column of the price text, when compared
};

QString numberText(double value) { return QString::fromStdString(formatNumber(value, true, -1)); }

// How the stored lines compare with the expected ones.
struct LinesCompared {
    bool same = false;          // products, quantities and prices
    bool sameProducts = false;  // the products in the same order
};

LinesCompared compareLines(WWWconnection &connection, std::int32_t oid, const LineTexts &texts,
                           const std::vector<ExpectedLine> &expected) {
    const std::vector<QStringList> stored = listDocumentLines(connection, texts.table, oid);
    if (stored.size() != expected.size()) return {};
    LinesCompared compared{true, true};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const QStringList &line = stored[i];
        if (line.value(0) != QString::number(expected[i].product)) return {};
        if (line.value(texts.quantity) != numberText(expected[i].quantity)) compared.same = false;
        // The List text of a price: one that reads back as the stored real4.
        if (expected[i].price && line.value(texts.price).toStdString() != storedAmountText(*expected[i].price))
            compared.same = false;
    }
    return compared;
}

bool sameLines(WWWconnection &connection, std::int32_t oid, const LineTexts &texts,
               const std::vector<ExpectedLine> &expected) {
    return compareLines(connection, oid, texts, expected).same;
}

// The documents of the branch, cancelled or not: a cancelled one may be
// this save's, and leaving it out would let a cancel move the others.
std::string branchCondition(std::int32_t branch, const char *field) {
    SearchCondition condition(SearchCondition::Form::continuation);
    condition.addNumber(field, branch);
    return condition.text();
}

StoredDocumentProbe probeOf(const char *table, std::int32_t branch, const char *branchField, int textsAfterDate,
                            int numberText, std::int32_t employee) {
    StoredDocumentProbe probe;
    probe.table = table;
    probe.condition = branchCondition(branch, branchField);
    probe.textsAfterDate = textsAfterDate;
    probe.numberText = numberText;
    probe.employee = employee;
    return probe;
}

std::vector<ExpectedLine> expectedLines(const std::vector<DocumentLine> &lines) {
    std::vector<ExpectedLine> expected;
    for (const DocumentLine &line : lines) expected.push_back({line.product, line.quantity, line.price});
    return expected;
}

std::vector<ExpectedLine> expectedLines(const std::vector<SItem> &lines) {
    std::vector<ExpectedLine> expected;
    for (const SItem &line : lines) expected.push_back({line.product, line.quantity, std::nullopt});
    return expected;
}

// The stored header against the one sent: its partner, and the rest.
struct HeaderCompared {
    bool samePartner = false;  // the branch and the supplier or customer
    bool same = false;         // and the remarks
    std::int32_t savedBy = 0;
    bool cancelled = false;
};

HeaderCompared comparePurchaseHeader(WWWconnection &connection, std::int32_t oid, const PO &order) {
    const std::optional<PO> stored = fetchRecord(connection, "PO", oid, unpackPOHeader);
    if (!stored) return {};
    const bool partner = stored->supplier == order.supplier && stored->branch == order.branch;
    return {partner, partner && stored->remark == order.remark && stored->remark2 == order.remark2,
            stored->employee, stored->cancel};
}

HeaderCompared compareSalesHeader(WWWconnection &connection, std::int32_t oid, const SO &order) {
    const std::optional<SO> stored = fetchRecord(connection, "SO", oid, unpackSOHeader, GetFound::unlessRefused);
    if (!stored) return {};
    const bool partner = stored->customer == order.customer && stored->branch == order.branch;
    return {partner, partner && stored->remark == order.remark, stored->employee, stored->cancel};
}

// An order of this save's branch is this save's when its header and lines
// hold what was sent; one with the same partner and products may be it,
// changed at another till.
template <typename Order, typename Line, typename CompareHeader>
StoredDocumentProbe orderProbe(const char *table, int textsAfterDate, const char *lineTable, const Order &order,
                               const std::vector<Line> &lines, CompareHeader compareHeader) {
    StoredDocumentProbe probe = probeOf(table, order.branch, "branch", textsAfterDate, 0, order.employee);
    probe.compare = [order, lineTable, compareHeader, expected = expectedLines(lines)](WWWconnection &connection,
                                                                                      std::int32_t oid) {
        const HeaderCompared header = compareHeader(connection, oid, order);
        DocumentLikeness likeness;
        if (!header.samePartner) return likeness;
        const LinesCompared compared = compareLines(connection, oid, {lineTable, 3, 4}, expected);
        likeness.sameContent = header.same && compared.same;
        likeness.changedFromSent = compared.sameProducts;
        likeness.savedBy = header.savedBy;
        likeness.cancelled = header.cancelled;
        return likeness;
    };
    return probe;
}

}  // namespace

StoredDocumentProbe purchaseOrderProbe(const PO &order, const std::vector<DocumentLine> &lines) {
    return orderProbe("PO", 7, "PItem", order, lines, comparePurchaseHeader);
}

StoredDocumentProbe salesOrderProbe(const SO &order, const std::vector<SItem> &lines) {
    return orderProbe("SO", 6, "SItem", order, lines, compareSalesHeader);
}

bool purchaseOrderHolds(WWWconnection &connection, std::int32_t oid, const PO &order,
                        const std::vector<DocumentLine> &lines) {
    const HeaderCompared header = comparePurchaseHeader(connection, oid, order);
    return header.same && !header.cancelled && sameLines(connection, oid, {"PItem", 3, 4}, expectedLines(lines));
}

bool salesOrderHolds(WWWconnection &connection, std::int32_t oid, const SO &order, const std::vector<SItem> &lines) {
    const HeaderCompared header = compareSalesHeader(connection, oid, order);
    return header.same && !header.cancelled && sameLines(connection, oid, {"SItem", 3, 4}, expectedLines(lines));
}

// Transfers and adjustments are never changed, only cancelled: one another
// employee saved is theirs, unless they cancelled it.
StoredDocumentProbe transferProbe(const Shift &transfer) {
    StoredDocumentProbe probe = probeOf("Shift", transfer.from, "from", 5, 0, transfer.employee);
    std::vector<ExpectedLine> expected;
    for (const ShItem &line : transfer.items) expected.push_back({line.product, line.quantity, std::nullopt});
    probe.compare = [transfer, expected](WWWconnection &connection, std::int32_t oid) {
        const std::optional<Shift> stored = fetchRecord(connection, "Shift", oid, unpackShiftHeader);
        DocumentLikeness likeness;
        if (!stored || stored->from != transfer.from || stored->to != transfer.to) return likeness;
        likeness.sameContent = sameLines(connection, oid, {"ShItem", 2, 3}, expected);
        likeness.savedBy = stored->employee;
        likeness.cancelled = stored->cancel;
        return likeness;
    };
    return probe;
}

StoredDocumentProbe adjustmentProbe(const Stock &adjustment) {
    // An adjustment has no number: the product's code names it.
    StoredDocumentProbe probe = probeOf("Stock", adjustment.branch, "branch", 5, 1, adjustment.employee);
    probe.compare = [adjustment](WWWconnection &connection, std::int32_t oid) {
        const std::optional<Stock> stored = fetchRecord(connection, "Stock", oid, unpackStock);
        DocumentLikeness likeness;
        if (!stored) return likeness;
        likeness.sameContent = stored->product == adjustment.product && stored->branch == adjustment.branch &&
                               stored->quantity == adjustment.quantity && stored->transDate == adjustment.transDate;
        likeness.savedBy = stored->employee;
        likeness.cancelled = stored->cancel;
        return likeness;
    };
    return probe;
}
