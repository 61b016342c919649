/*
 * Stores purchase orders straight through SQLite on the server's database file, as the baseline
 * the server is measured against. Prepared wraps one statement that is reused for every order, and
 * Statements holds the ten statements an insert needs, prepared once when the database opens.
 * insert opens an immediate transaction, checks the supplier and branch, takes the branch's next
 * number, posts each line into product stock and cost, then writes the header and the lines and
 * commits. Any exception along the way rolls the whole order back.
 */
#include "bench/load/harness/engine_purchase_orders.h"

#include "common/core/date_time.h"
#include "server/postings/moving_average.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// One prepared statement, kept for the life of the baseline.
class Prepared {
public:
    Prepared(sqlite3 *db, const char *sql) : db_(db) {
        // SQLITE_PREPARE_PERSISTENT marks the statement as long-lived, and each one here is kept
        // for every order.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
    }
    ~Prepared() { sqlite3_finalize(statement_); }
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;

    template <class... Args>
    Prepared &bind(const Args &...values) {
        // Resetting and clearing first lets a statement still sitting on a row be bound again;
        // parameters are numbered from 1, so the first value goes to index 1.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }
    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
    }
    // Stepping to the end and resetting leaves the statement idle, so it holds no cursor between
    // uses.
    void run() {
        while (step()) {
        }
        sqlite3_reset(statement_);
    }
    // The column readers are valid only after step() returned true and before run() resets the
    // statement.
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }

private:
    void bindOne(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
    void bindOne(int index, std::int32_t value) { sqlite3_bind_int64(statement_, index, value); }
    void bindOne(int index, double value) { sqlite3_bind_double(statement_, index, value); }
    void bindOne(int index, const std::string &value) {
        // SQLITE_STATIC makes SQLite use the string in place, so the string must outlive the run
        // of the statement; the order's own strings do.
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    }

    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
};

void execute(sqlite3 *db, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        // The message from sqlite3_exec is allocated by SQLite, so it is freed here after being
        // copied.
        sqlite3_free(message);
        throw std::runtime_error(std::string(sql) + ": " + text);
    }
}

std::int32_t checkedSum(std::int64_t value, std::int64_t change) {
    const std::int64_t sum = value + change;
    // Quantities must fit int32: 2147483000 plus 1000 exceeds the maximum and throws.
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
        throw std::runtime_error("quantity out of range");
    return static_cast<std::int32_t>(sum);
}

}  // namespace

struct EnginePurchaseOrders::Statements {
    // nextOid returns next - 1, the value before its increment, so the counter's current value
    // becomes the new oid; branchRow finds only the lowest-position row when a product has several
    // for one branch.
    explicit Statements(sqlite3 *db)
        : supplier(db, "SELECT 1 FROM Supplier WHERE oid = ?"),
          branchCounter(db, "SELECT poId FROM Branch WHERE oid = ?"),
          nextNumber(db, "UPDATE Branch SET poId = poId + 1 WHERE oid = ?"),
          nextOid(db, "UPDATE OidCounter SET next = next + 1 RETURNING next - 1"),
          header(db, "INSERT INTO PO (oid, transDate, id, supplier, employee, branch, cancel, remark, payDate, remark2)"
                     " VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, ?)"),
          product(db, "SELECT quantity, averageCost FROM Product WHERE oid = ?"),
          branchRow(db, "SELECT rowid, quantity FROM BranchInfo WHERE product = ? AND branch = ? ORDER BY position LIMIT 1"),
          postProduct(db, "UPDATE Product SET quantity = ?, averageCost = ?, purchaseCost = ? WHERE oid = ?"),
          postRow(db, "UPDATE BranchInfo SET quantity = ? WHERE rowid = ?"),
          line(db, "INSERT INTO PItem (po, position, price, quantity, product) VALUES (?, ?, ?, ?, ?)") {}

    Prepared supplier, branchCounter, nextNumber, nextOid, header, product, branchRow, postProduct, postRow, line;
};

EnginePurchaseOrders::EnginePurchaseOrders(const std::string &databasePath) {
    // Opened read-write without create, so the file must already exist.
    if (sqlite3_open_v2(databasePath.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that carries the message, so it is closed either
        // way.
        const std::string text = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close_v2(db_);
        throw std::runtime_error(databasePath + ": " + text);
    }
    try {
        execute(db_, "PRAGMA journal_mode=WAL");
        execute(db_, "PRAGMA synchronous=FULL");
        // Waits up to five seconds when the server holds the database lock instead of failing at
        // once.
        sqlite3_busy_timeout(db_, 5000);
        statements_ = std::make_unique<Statements>(db_);
    } catch (...) {
        // Statements are finalized before the handle closes, in the same order as in the
        // destructor.
        statements_.reset();
        sqlite3_close_v2(db_);
        throw;
    }
}

EnginePurchaseOrders::~EnginePurchaseOrders() {
    statements_.reset();
    sqlite3_close_v2(db_);
}

void EnginePurchaseOrders::postLine(std::int32_t branch, const PItem &line) {
    Statements &s = *statements_;
    // Checked before any write, so a non-finite price never reaches the moving-average cost.
    if (!std::isfinite(line.price)) throw std::runtime_error("price is not a number");
    if (!s.product.bind(line.product).step()) throw std::runtime_error("line names no product");
    const std::int64_t quantity = s.product.integer(0);
    const double average = s.product.real(1);
    s.product.run();
    // The new total is checked before anything is written, so an overflow throws with no change
    // made.
    const std::int32_t total = checkedSum(quantity, line.quantity);
    if (s.branchRow.bind(line.product, branch).step()) {
        const std::int64_t row = s.branchRow.integer(0);
        const std::int32_t held = checkedSum(s.branchRow.integer(1), line.quantity);
        s.branchRow.run();
        s.postRow.bind(held, row).run();
    } else {
        s.branchRow.run();
    }
    // purchaseCost takes the line's price, and averageCost comes from the stock and average read
    // before this line.
    s.postProduct.bind(total, movingAverageCost(quantity, average, line.quantity, line.price),
                       static_cast<double>(line.price), line.product)
        .run();
}

std::int32_t EnginePurchaseOrders::insert(const PO &order) {
    Statements &s = *statements_;
    // IMMEDIATE takes the write lock at the start, so any busy wait happens here rather than
    // partway through the order.
    execute(db_, "BEGIN IMMEDIATE");
    try {
        if (!s.supplier.bind(order.supplier).step()) throw std::runtime_error("supplier missing");
        s.supplier.run();
        if (!s.branchCounter.bind(order.branch).step()) throw std::runtime_error("branch missing");
        const std::int64_t number = s.branchCounter.integer(0);
        s.branchCounter.run();
        // A branch counter already at the int32 maximum cannot be advanced, so the order is
        // refused.
        if (number == std::numeric_limits<std::int32_t>::max()) throw std::runtime_error("counter exhausted");
        s.nextNumber.bind(order.branch).run();

        // Lines post in order inside the transaction, so two lines for one product each see the
        // other's quantity and cost.
        for (const PItem &line : order.pItems) postLine(order.branch, line);

        if (!s.nextOid.bind().step()) throw std::runtime_error("object identity counter missing");
        const auto oid = static_cast<std::int32_t>(s.nextOid.integer(0));
        s.nextOid.run();
        s.header.bind(oid, static_cast<std::int64_t>(currentDateTime()), static_cast<std::int64_t>(number),
                      order.supplier, order.employee, order.branch, order.remark, order.remark2)
            .run();
        // Lines are stored with positions 0, 1, 2 and so on, in the order's own sequence.
        for (std::size_t position = 0; position < order.pItems.size(); ++position) {
            const PItem &item = order.pItems[position];
            s.line.bind(oid, static_cast<std::int64_t>(position), static_cast<double>(item.price), item.quantity,
                        item.product)
                .run();
        }
        execute(db_, "COMMIT");
        return oid;
    } catch (...) {
        // The rollback's own result is ignored, so the caller receives the original exception.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
