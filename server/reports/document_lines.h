#pragma once
// SQL pieces for the lines of purchase and sales documents. Lines are always
// read in one fixed order (document date, document oid, line position),
// because the amounts are cut after every addition and so depend on it.
#include <string>

struct LineSource {
    const char *documents;  // document table, aliased d
    const char *lines;      // line table, aliased l
    const char *owner;      // the line's column holding its document's oid
    const char *price;      // the line's unit value: purchase price or cost
};

extern const LineSource purchaseLines;
extern const LineSource saleLines;

// " FROM <documents> d JOIN <lines> l ON l.<owner> = d.oid"
std::string linesFrom(const LineSource &source);
// "l.<price>"
std::string linePrice(const LineSource &source);

// " d.transDate BETWEEN ? AND ? AND d.cancel = 0": the period, both ends
// included, of documents that are not cancelled.
extern const char *const activeInPeriod;
extern const char *const lineOrder;
