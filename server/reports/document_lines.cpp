/*
 * Builds the SQL pieces shared by the line reports by joining a LineSource's table and column
 * names into strings; purchase lines are valued by price and sales lines by cost.
 */
#include "server/reports/document_lines.h"

const LineSource purchaseLines{"PO", "PItem", "po", "price"};
const LineSource saleLines{"SO", "SItem", "so", "cost"};

std::string linesFrom(const LineSource &source) {
    return std::string(" FROM ") + source.documents + " d JOIN " + source.lines + " l ON l." + source.owner +
           " = d.oid";
}

std::string linePrice(const LineSource &source) { return std::string("l.") + source.price; }

const char *const activeInPeriod = " d.transDate BETWEEN ? AND ? AND d.cancel = 0";
const char *const lineOrder = " ORDER BY d.transDate, d.oid, l.position";
