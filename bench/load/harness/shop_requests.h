#pragma once
// The requests of the load mix, as the client program sends them, against
// a generated shop: Get Product, List Product pages, Insert PO and SO with
// their lines, and the staff-message poll.
#include "bench/load/harness/request_kind.h"
#include "common/records/document_records.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The records the requests pick from.
struct ShopTargets {
    std::vector<std::int32_t> products;  // oids of every product
    std::int32_t branch = 0;             // orders are booked here; its rows hold enough stock to sell
    std::int32_t supplier = 0;
};

// A purchase order of `lines` random lines (products of the shop, 1 to 20
// units at 1.00 to 100.99) for the booking branch and supplier.
PO randomPurchaseOrder(const ShopTargets &shop, std::mt19937 &random, int lines);

// Get "Product" of a random product: -1, the product and its branch rows.
RequestKind getProductRequest(const ShopTargets &shop);
// List "Product" for the branch, no condition, from `start`: the total and
// at least one row.
RequestKind listProductRequest(const std::string &name, std::int32_t branch, std::int32_t start);
// List "PO" over [from, to], no condition, from `start`.
RequestKind listPurchaseOrdersRequest(const std::string &name, std::int32_t from, std::int32_t to,
                                      std::int32_t start);
// Insert "PO" / "SO" of `lines` lines of random products: a new oid and the
// document number.
RequestKind insertPurchaseOrderRequest(const ShopTargets &shop, int lines = 10);
RequestKind insertSalesOrderRequest(const ShopTargets &shop, int lines = 10);
// The same save marked as the client program marks every save: a fresh
// mark sent with SaveMark markNextWrite first (its round trip is part of
// the save's time), then the save.
RequestKind markedSave(RequestKind save);
// Get "EmpMsgCheck" of the session's own employee: a count of 0 or more.
RequestKind messagePollRequest();

// Sessions that log in with this id and password (protocol version 11,
// computer 0) and end with a Logout.
SessionScript loginSessions(const std::string &id, const std::string &password);
