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

bool sameLines(WWWconnection &connection, std::int32_t oid, const LineTexts &texts,
               const std::vector<ExpectedLine> &expected) {
    const std::vector<QStringList> stored = listDocumentLines(connection, texts.table, oid);
    if (stored.size() != expected.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const QStringList &line = stored[i];
        if (line.value(0) != QString::number(expected[i].product)) return false;
        if (line.value(texts.quantity) != numberText(expected[i].quantity)) return false;
        // The List text of a price: one that reads back as the stored real4.
        if (expected[i].price && line.value(texts.price).toStdString() != storedAmountText(*expected[i].price))
            return false;
    }
    return true;
}

// The documents of the branch, cancelled or not: a cancelled one simply
// fails the probe, and leaving it out would let a cancel move the others.
std::string branchCondition(std::int32_t branch, const char *field) {
    SearchCondition condition(SearchCondition::Form::continuation);
    condition.addNumber(field, branch);
    return condition.text();
}

StoredDocumentProbe probeOf(const char *table, std::int32_t branch, const char *branchField, int textsAfterDate) {
    StoredDocumentProbe probe;
    probe.table = table;
    probe.condition = branchCondition(branch, branchField);
    probe.textsAfterDate = textsAfterDate;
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

// The stored order, when its header holds what was sent.
std::optional<PO> purchaseHeader(WWWconnection &connection, std::int32_t oid, const PO &order) {
    std::optional<PO> stored = fetchRecord(connection, "PO", oid, unpackPOHeader);
    if (stored && stored->supplier == order.supplier && stored->branch == order.branch &&
        stored->remark == order.remark && stored->remark2 == order.remark2 && !stored->cancel)
        return stored;
    return std::nullopt;
}

std::optional<SO> salesHeader(WWWconnection &connection, std::int32_t oid, const SO &order) {
    std::optional<SO> stored = fetchRecord(connection, "SO", oid, unpackSOHeader, GetFound::unlessRefused);
    if (stored && stored->customer == order.customer && stored->branch == order.branch &&
        stored->remark == order.remark && !stored->cancel)
        return stored;
    return std::nullopt;
}

// An order of this save's branch counts as this save's when its header and
// lines hold what was sent and it was entered by this save's employee.
template <typename Order, typename Line, typename ReadHeader>
StoredDocumentProbe orderProbe(const char *table, int textsAfterDate, const char *lineTable, const Order &order,
                               const std::vector<Line> &lines, ReadHeader readHeader) {
    StoredDocumentProbe probe = probeOf(table, order.branch, "branch", textsAfterDate);
    probe.sameDocument = [order, lineTable, readHeader, expected = expectedLines(lines)](WWWconnection &connection,
                                                                                         std::int32_t oid) {
        const auto stored = readHeader(connection, oid, order);
        return stored && stored->employee == order.employee &&
               sameLines(connection, oid, {lineTable, 3, 4}, expected);
    };
    return probe;
}

}  // namespace

StoredDocumentProbe purchaseOrderProbe(const PO &order, const std::vector<DocumentLine> &lines) {
    return orderProbe("PO", 7, "PItem", order, lines, purchaseHeader);
}

StoredDocumentProbe salesOrderProbe(const SO &order, const std::vector<SItem> &lines) {
    return orderProbe("SO", 6, "SItem", order, lines, salesHeader);
}

bool purchaseOrderHolds(WWWconnection &connection, std::int32_t oid, const PO &order,
                        const std::vector<DocumentLine> &lines) {
    return purchaseHeader(connection, oid, order) &&
           sameLines(connection, oid, {"PItem", 3, 4}, expectedLines(lines));
}

bool salesOrderHolds(WWWconnection &connection, std::int32_t oid, const SO &order, const std::vector<SItem> &lines) {
    return salesHeader(connection, oid, order) && sameLines(connection, oid, {"SItem", 3, 4}, expectedLines(lines));
}

StoredDocumentProbe transferProbe(const Shift &transfer) {
    StoredDocumentProbe probe = probeOf("Shift", transfer.from, "from", 5);
    std::vector<ExpectedLine> expected;
    for (const ShItem &line : transfer.items) expected.push_back({line.product, line.quantity, std::nullopt});
    probe.sameDocument = [transfer, expected](WWWconnection &connection, std::int32_t oid) {
        const std::optional<Shift> stored = fetchRecord(connection, "Shift", oid, unpackShiftHeader);
        return stored && stored->employee == transfer.employee && stored->from == transfer.from &&
               stored->to == transfer.to && sameLines(connection, oid, {"ShItem", 2, 3}, expected);
    };
    return probe;
}

StoredDocumentProbe adjustmentProbe(const Stock &adjustment) {
    StoredDocumentProbe probe = probeOf("Stock", adjustment.branch, "branch", 5);
    probe.sameDocument = [adjustment](WWWconnection &connection, std::int32_t oid) {
        const std::optional<Stock> stored = fetchRecord(connection, "Stock", oid, unpackStock);
        return stored && stored->employee == adjustment.employee && stored->product == adjustment.product &&
               stored->branch == adjustment.branch && stored->quantity == adjustment.quantity &&
               stored->transDate == adjustment.transDate;
    };
    return probe;
}
