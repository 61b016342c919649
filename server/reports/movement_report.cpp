/*
 * Answers a request for one product's movements at one branch. It reads the product, branch and
 * period, and replies with two zero ints if either the product or the branch is unknown. Otherwise
 * it streams sales as negative quantities, purchases as positive ones, stock adjustments with
 * their own sign, then outgoing and incoming transfers, each group in date order. It ends with a
 * zero int and the branch's current quantity. Each movement is a date, a kind label, a document
 * number and a quantity clamped to int32.
 */
#include "server/reports/movement_report.h"

#include "common/db/sql_statement.h"
#include "common/protocol/wire_values.h"
#include "common/records/master_records.h"
#include "common/records/record_access.h"
#include "server/postings/document_numbering.h"
#include "server/reports/document_lines.h"
#include "server/reports/report_arithmetic.h"
#include "server/reports/report_lookups.h"
#include "server/reports/report_output.h"

#include <cstdint>
#include <string>

namespace {

struct MovementQuery {
    std::int32_t product;
    std::int32_t branch;
    std::int32_t from;
    std::int32_t to;
};

void putMovement(WWWconnection &out, dbDateTime date, const std::string &kind, const std::string &number,
                 std::int64_t quantity) {
    putInt32(out, date);
    putRowText(out, kind);
    putRowText(out, number);
    putInt32(out, clampToInt32(quantity));
}

// Sales ("出貨", taken out) and purchases ("入貨", brought in) of the branch.
void putDocumentLines(ReportContext &context, const MovementQuery &query, const LineSource &source,
                      const std::string &kind, const std::string &prefix, int sign) {
    // Both document kinds are filtered to this branch, so their numbers are built from the
    // branch's own prefix for that kind and the document id.
    SqlStatement lines(context.database, "SELECT d.transDate, d.id, l.quantity" + linesFrom(source) +
                                             " WHERE d.branch = ? AND l.product = ? AND" + activeInPeriod +
                                             lineOrder);
    lines.bindAll(query.branch, query.product, query.from, query.to);
    while (lines.step())
        putMovement(context.connection, lines.columnInt(0), kind, documentNumber(prefix, lines.columnInt(1)),
                    sign * lines.columnInt64(2));
}

void putAdjustments(ReportContext &context, const MovementQuery &query) {
    // Adjustments have no line table: the product and quantity are on the Stock row itself, and
    // the movement gets an empty document number.
    SqlStatement adjustments(context.database,
                             "SELECT d.transDate, d.quantity FROM Stock d WHERE d.branch = ? AND d.product = ? AND" +
                                 std::string(activeInPeriod) + " ORDER BY d.transDate, d.oid");
    adjustments.bindAll(query.branch, query.product, query.from, query.to);
    while (adjustments.step())
        putMovement(context.connection, adjustments.columnInt(0), "存貨更正", "", adjustments.columnInt64(1));
}

// Transfers leaving the branch carry its own transfer prefix; transfers coming
// in carry the prefix of the branch they left.
void putTransfers(ReportContext &context, const MovementQuery &query, const Branch &branch, bool outgoing) {
    const char *own = outgoing ? "\"from\"" : "\"to\"";
    const char *other = outgoing ? "\"to\"" : "\"from\"";
    // The LEFT JOIN keeps transfers whose other branch no longer exists; coalesce then gives an
    // empty name and an empty prefix.
    SqlStatement lines(context.database,
                       std::string("SELECT d.transDate, d.id, l.quantity, coalesce(o.name, ''), coalesce(o.shift, '')"
                                   " FROM Shift d JOIN ShItem l ON l.shift = d.oid"
                                   " LEFT JOIN Branch o ON o.oid = d.") +
                           other + " WHERE d." + own + " = ? AND l.product = ? AND" + activeInPeriod + lineOrder);
    lines.bindAll(query.branch, query.product, query.from, query.to);
    while (lines.step()) {
        const std::string otherName = lines.columnText(3);
        const std::string prefix = outgoing ? branch.shift : lines.columnText(4);
        const std::string kind = outgoing ? "調貨出到" + otherName : "由" + otherName + "調貨入";
        putMovement(context.connection, lines.columnInt(0), kind, documentNumber(prefix, lines.columnInt(1)),
                    (outgoing ? -1 : 1) * lines.columnInt64(2));
    }
}

std::int32_t stockAtBranch(zelboDatabase &database, const MovementQuery &query) {
    SqlStatement row(database, "SELECT quantity FROM BranchInfo WHERE product = ? AND branch = ?");
    row.bindAll(query.product, query.branch);
    // A product with no row at the branch reports 0, and this figure is the present stock, not
    // limited to the period.
    return row.step() ? row.columnInt(0) : 0;
}

}  // namespace

void productMovementReport(ReportContext &context) {
    WWWconnection &out = context.connection;
    MovementQuery query;
    query.product = getInt32(out);
    query.branch = getInt32(out);
    query.from = getInt32(out);
    query.to = getInt32(out);

    Branch branch;
    // Both lookups happen before anything is written, so a failed one sends only the two zeros.
    if (!productExists(context.database, query.product) || !loadRecord(context.database, query.branch, branch)) {
        putInt32(out, 0);
        putInt32(out, 0);
        return;
    }
    putDocumentLines(context, query, saleLines, "出貨", branch.so, -1);
    putDocumentLines(context, query, purchaseLines, "入貨", branch.po, 1);
    putAdjustments(context, query);
    putTransfers(context, query, branch, true);
    putTransfers(context, query, branch, false);
    // The reply ends with the same two-int shape as the failure reply, but the second int carries
    // the branch's current stock.
    putInt32(out, 0);
    putInt32(out, stockAtBranch(context.database, query));
}
