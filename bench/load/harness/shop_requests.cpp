/*
 * Builds the RequestKind values of the load mix against a generated shop. Each build lambda writes
 * a request body into the connection's output, and each accept lambda reads the reply back and
 * checks that nothing is left unread. Kinds that pick products hold a shared copy of the
 * ShopTargets, checked non-empty when the kind is made, and draw from the session's own random
 * generator. markedSave wraps another kind's build with a SaveMark round trip, and loginSessions
 * supplies the Login and Logout around a session.
 */
#include "bench/load/harness/shop_requests.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/save_mark.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "common/wire/record_forms.h"

#include <memory>
#include <stdexcept>

namespace {

std::int32_t pickProduct(const ShopTargets &shop, std::mt19937 &random) {
    // Needs at least one product, because with none size() - 1 would wrap around; shared() throws
    // before any kind can call this on an empty shop.
    const auto index = std::uniform_int_distribution<std::size_t>(0, shop.products.size() - 1)(random);
    return shop.products[index];
}

std::shared_ptr<const ShopTargets> shared(const ShopTargets &shop) {
    if (shop.products.empty()) throw std::invalid_argument("the shop has no products to ask for");
    // A copy in a shared_ptr lets the lambdas outlive the caller's ShopTargets and lets copies of
    // a kind share one vector.
    return std::make_shared<const ShopTargets>(shop);
}

// A reply passes only when every byte of it was read, so trailing bytes fail the check.
bool consumedWhole(const WWWconnection &connection) { return connection.inputPosition == connection.inputLength; }

// Rows of `texts` texts until the end mark (a row cut short throws).
int readRows(WWWconnection &connection, int texts) {
    int rows = 0;
    for (;;) {
        // An empty first text is the end mark; otherwise the row's other texts - 1 texts are read
        // and dropped.
        if (*getString(connection) == '\0') return rows;
        for (int i = 1; i < texts; ++i) getString(connection);
        ++rows;
    }
}

// A page reply: total, rows, end mark; at least one row when start is
// inside the total.
bool acceptPage(WWWconnection &connection, std::int32_t start, int texts) {
    const std::int32_t total = getInt32(connection);
    const int rows = readRows(connection, texts);
    // With total 50, start 20 needs at least one row, start 50 or more needs none, and a negative
    // total fails.
    return total >= 0 && (start >= total ? rows == 0 : rows > 0) && consumedWhole(connection);
}

}  // namespace

PO randomPurchaseOrder(const ShopTargets &shop, std::mt19937 &random, int lines) {
    // Zero lines need no products, so an empty shop is refused only when lines are asked for.
    if (lines > 0 && shop.products.empty()) throw std::invalid_argument("the shop has no products to order");
    PO order;
    order.supplier = shop.supplier;
    order.branch = shop.branch;
    order.remark = "B" + std::to_string(random() % 100000);
    for (int i = 0; i < lines; ++i) {
        PItem line;
        line.product = pickProduct(shop, random);
        line.quantity = 1 + static_cast<std::int32_t>(random() % 20);
        // random() % 10000 gives 0 to 9999 hundredths, so the price runs from 1.00 to 100.99; e.g.
        // 4250 gives 43.50.
        line.price = 1.0f + static_cast<float>(random() % 10000) / 100.0f;
        order.pItems.push_back(line);
    }
    return order;
}

RequestKind getProductRequest(const ShopTargets &shop) {
    auto targets = shared(shop);
    return {"Get Product", Get,
            [targets](WWWconnection &connection, SessionContext &session) {
                putText(connection, "Product");
                putInt32(connection, pickProduct(*targets, session.random));
            },
            [](WWWconnection &connection) {
                // Any first value other than Ok fails the reply before the product is read.
                if (getInt32(connection) != Ok) return false;
                Product product;
                unpackProduct(product, connection);
                // After the product come a row count and that many rows, each a text and a
                // BranchInfo; a negative count skips the loop and then fails.
                const std::int32_t rows = getInt32(connection);
                for (std::int32_t i = 0; i < rows; ++i) {
                    getString(connection);
                    BranchInfo row;
                    unpackBranchInfo(row, connection);
                }
                return rows >= 0 && consumedWhole(connection);
            }};
}

RequestKind listProductRequest(const std::string &name, std::int32_t branch, std::int32_t start) {
    return {name, List,
            [=](WWWconnection &connection, SessionContext &) {
                putText(connection, "Product");
                putInt32(connection, branch);
                putText(connection, "");
                putInt32(connection, start);
            },
            [start](WWWconnection &connection) { return acceptPage(connection, start, 7); }};
}

RequestKind listPurchaseOrdersRequest(const std::string &name, std::int32_t from, std::int32_t to,
                                      std::int32_t start) {
    return {name, List,
            [=](WWWconnection &connection, SessionContext &) {
                putText(connection, "PO");
                putInt32(connection, from);
                putInt32(connection, to);
                putText(connection, "");
                putInt32(connection, start);
            },
            [start](WWWconnection &connection) {
                // oid, transDate (an int32), number, supplier, cancel, remark, remark2, quantity, amount
                const std::int32_t total = getInt32(connection);
                int rows = 0;
                // Each row is a first text, then an int32 and seven more texts; an empty first
                // text ends the page.
                while (*getString(connection) != '\0') {
                    getInt32(connection);
                    for (int i = 0; i < 7; ++i) getString(connection);
                    ++rows;
                }
                return total >= 0 && (start >= total ? rows == 0 : rows > 0) && consumedWhole(connection);
            }};
}

RequestKind insertPurchaseOrderRequest(const ShopTargets &shop, int lines) {
    auto targets = shared(shop);
    return {"Insert PO", Insert,
            [targets, lines](WWWconnection &connection, SessionContext &session) {
                const PO order = randomPurchaseOrder(*targets, session.random, lines);
                putText(connection, "PO");
                packPOHeader(order, connection);
                putInt32(connection, static_cast<std::int32_t>(order.pItems.size()));
                for (const PItem &line : order.pItems) packPItem(line, connection);
            },
            [](WWWconnection &connection) {
                const std::int32_t oid = getInt32(connection);
                // A negative oid fails; otherwise the document number that follows must be
                // non-empty.
                if (oid < 0) return false;
                return *getString(connection) != '\0' && consumedWhole(connection);
            }};
}

RequestKind markedSave(RequestKind save) {
    save.name += ", marked";
    // The original build is captured by value, so the wrapper can still run it after save.build is
    // replaced.
    save.build = [build = save.build](WWWconnection &connection, SessionContext &session) {
        putInt32(connection, static_cast<std::int32_t>(SaveMarkKind::markNextWrite));
        putString(connection, freshSaveMark());
        putInt32(connection, 0);
        // The mark goes out as its own request on the same connection, and its reply must start
        // with Ok; anything else throws rather than returning a failed accept.
        if (!sendRequest(connection, SaveMark) || !receivePacket(connection) || getInt32(connection) != Ok)
            throw std::runtime_error("the save mark was not taken");
        // Clears the mark's bytes from the output so the save's body starts at the beginning.
        connection.outputUsed = 0;
        build(connection, session);
    };
    return save;
}

RequestKind insertSalesOrderRequest(const ShopTargets &shop, int lines) {
    auto targets = shared(shop);
    return {"Insert SO", Insert,
            [targets, lines](WWWconnection &connection, SessionContext &session) {
                SO order;
                order.branch = targets->branch;
                putText(connection, "SO");
                packSOHeader(order, connection);
                putInt32(connection, lines);
                for (int i = 0; i < lines; ++i) {
                    SItem line;
                    line.product = pickProduct(*targets, session.random);
                    line.quantity = 1 + static_cast<std::int32_t>(session.random() % 3);
                    packSItem(line, connection);
                }
            },
            [](WWWconnection &connection) {
                const std::int32_t oid = getInt32(connection);
                if (oid < 0) return false;
                getInt32(connection);  // the server's transDate
                return *getString(connection) != '\0' && consumedWhole(connection);
            }};
}

RequestKind messagePollRequest() {
    return {"EmpMsgCheck", Get,
            [](WWWconnection &connection, SessionContext &session) {
                putText(connection, "EmpMsgCheck");
                // The employee comes from the Login reply stored by loginSessions, so without that
                // script this polls employee 0.
                putInt32(connection, session.employee);
            },
            [](WWWconnection &connection) { return getInt32(connection) >= 0 && consumedWhole(connection); }};
}

SessionScript loginSessions(const std::string &id, const std::string &password) {
    SessionScript script;
    script.open = [id, password](WWWconnection &connection, SessionContext &session) {
        connection.outputUsed = 0;
        putInt32(connection, protocolVersion);
        putInt32(connection, 0);
        putText(connection, id);
        putText(connection, password);
        if (!sendRequest(connection, Login) || !receivePacket(connection)) return false;
        session.employee = getInt32(connection);
        // The employee number from the reply is kept for later requests such as the message poll;
        // a negative one makes open fail.
        return session.employee >= 0;
    };
    script.close = [](WWWconnection &connection) {
        connection.outputUsed = 0;
        // The Logout is sent without waiting for or reading its reply.
        sendRequest(connection, Logout);
    };
    return script;
}
