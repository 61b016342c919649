#pragma once
// The engine baseline: a purchase order stored straight through SQLite, in
// this process, with the server's durability settings (WAL, synchronous=FULL)
// and one transaction per order, as the server does - but without the
// protocol, the request loop or the record layer. The server's cost of the
// same insert is measured against it.
#include "common/records/document_records.h"

#include <cstdint>
#include <memory>
#include <string>

struct sqlite3;

class EnginePurchaseOrders {
public:
    // Opens an existing server database file (its tables made by the
    // server). Throws std::runtime_error when it cannot.
    explicit EnginePurchaseOrders(const std::string &databasePath);
    ~EnginePurchaseOrders();
    EnginePurchaseOrders(const EnginePurchaseOrders &) = delete;
    EnginePurchaseOrders &operator=(const EnginePurchaseOrders &) = delete;

    // Takes the next number of the order's branch, stores the header with the
    // current time and each line, posting its quantity into the product and
    // its row for the branch and its price into the moving-average cost;
    // then commits. Returns the new oid. Throws std::runtime_error (and
    // stores nothing) when the supplier, the branch or a product is missing
    // or a quantity would leave int32.
    std::int32_t insert(const PO &order);

private:
    struct Statements;
    void postLine(std::int32_t branch, const PItem &line);

    sqlite3 *db_ = nullptr;
    std::unique_ptr<Statements> statements_;
};
