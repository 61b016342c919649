/*
 * Fills a database with a repeatable synthetic shop. Categories, branches and suppliers come
 * first, then products with one stock row per branch, then documents until the requested line
 * count is reached. A local generator keeps the fixed-seed random engine, a block of object
 * identities reserved from OidCounter, and the oids it has inserted, which later steps draw from.
 * generateShop checks the sizes and runs the generator in one exclusive transaction, committing on
 * success and rolling back on any exception.
 */
#include "bench/datagen/shop_generator.h"

#include "common/db/sql_statement.h"

#include <climits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int categoryCount = 20;
constexpr int supplierCount = 50;

// Product names of two to four common characters, so that sorting by name
// works on real Big5 texts.
const char *const nameCharacters[] = {"茶", "咖", "啡", "果", "汁", "水", "紅", "綠", "烏", "龍",
                                      "奶", "糖", "米", "麵", "餅", "乾", "酒", "油", "鹽", "醋"};

class Generator {
public:
    // The seed is fixed, so the same ShopSize always draws the same sequence and yields the same
    // rows.
    Generator(zelboDatabase &database, const ShopSize &size) : db_(database), size_(size), random_(20240101) {}

    // Order matters: products need the category and branch oids, and documents need branch,
    // supplier and product oids, all gathered by earlier steps. front() relies on generateShop
    // requiring at least one product and one branch.
    ShopKeys run() {
        ShopKeys keys;
        std::vector<std::int32_t> categories;
        for (int i = 0; i < categoryCount; ++i)
            categories.push_back(insertNamed("ProductCategory", "類別" + std::to_string(i), "C" + std::to_string(i)));
        for (int i = 0; i < size_.branches; ++i) branches_.push_back(insertBranch(i));
        for (int i = 0; i < supplierCount; ++i)
            suppliers_.push_back(insertNamed("Supplier", "供應商" + std::to_string(i), "S" + std::to_string(i)));
        insertProducts(categories);
        insertDocuments();
        keys.firstBranch = branches_.front();
        keys.firstProduct = products_.front();
        keys.firstSupplier = suppliers_.front();
        return keys;
    }

private:
    // Object identities are taken from the shared counter in blocks: one
    // counter update per record made generating large shops many times slower.
    std::int32_t newOid() {
        constexpr std::int64_t block = 10000;
        // Both fields start at 0, so the first call reserves a block. The statement returns next
        // as it was before the update: with next at 1 it becomes 10001 and 1 comes back, so oids 1
        // to 10000 are then handed out from memory.
        if (nextOid_ == blockEnd_) {
            SqlStatement reserve(db_, "UPDATE OidCounter SET next = next + ? RETURNING next - ?");
            reserve.bindAll(block, block);
            if (!reserve.step()) throw std::runtime_error("object identity counter is missing");
            nextOid_ = reserve.columnInt64(0);
            blockEnd_ = nextOid_ + block;
            if (blockEnd_ > INT32_MAX) throw std::runtime_error("object identities exhausted");
        }
        return static_cast<std::int32_t>(nextOid_++);
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    template <class T>
    const T &pickFrom(const std::vector<T> &values) { return values[static_cast<std::size_t>(pick(static_cast<int>(values.size())))]; }
    dbDateTime randomDate() { return std::uniform_int_distribution<dbDateTime>(shopYearStart, shopYearEnd)(random_); }

    // Builds a one-shot statement on each call, so no reset is needed. Used for categories and
    // suppliers, e.g. name 類別3 with id C3.
    std::int32_t insertNamed(const char *table, const std::string &name, const std::string &id) {
        const std::int32_t oid = newOid();
        SqlStatement insert(db_, std::string("INSERT INTO ") + table + " (oid, name, id) VALUES (?, ?, ?)");
        insert.bindAll(oid, name, id).run();
        return oid;
    }

    // Branch i gets name 分店i, id i, and P, S and T followed by i for its po, so and shift columns.
    std::int32_t insertBranch(int index) {
        const std::int32_t oid = newOid();
        const std::string letter = std::to_string(index);
        SqlStatement insert(db_, "INSERT INTO Branch (oid, name, id, po, so, shift) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bindAll(oid, "分店" + letter, letter, "P" + letter, "S" + letter, "T" + letter).run();
        return oid;
    }

    void insertProducts(const std::vector<std::int32_t> &categories) {
        SqlStatement product(db_, "INSERT INTO Product (oid, barcode, category, id, name, averageCost, quantity)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)");
        SqlStatement row(db_, "INSERT INTO BranchInfo (product, position, branch, quantity, bound) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; i < size_.products; ++i) {
            const std::int32_t oid = newOid();
            std::string name;
            // Two to four characters from the list above, then the index, so name prefixes repeat
            // but whole names stay distinct.
            for (int c = 0, n = 2 + pick(3); c < n; ++c) name += nameCharacters[pick(20)];
            name += std::to_string(i);
            std::int64_t total = 0;
            for (int b = 0; b < size_.branches; ++b) {
                // Quantities range from -5 to 44; their sum becomes Product.quantity, so each
                // product's total matches its branch rows.
                const int quantity = pick(50) - 5;
                total += quantity;
                runOnce(row.bindAll(oid, b, branches_[static_cast<std::size_t>(b)], quantity, pick(20)));
            }
            // The barcode is 471 followed by 1000000 + i, e.g. 4711000000 for the first product;
            // average cost lies between 1.00 and 100.99.
            runOnce(product.bindAll(oid, "471" + std::to_string(1000000 + i), pickFrom(categories),
                                    "A" + std::to_string(i), name, 1.0 + pick(10000) / 100.0, total));
            products_.push_back(oid);
        }
    }

    enum class Kind { purchase, sale, transfer, adjustment };

    // 40% purchases, 40% sales, 10% transfers (linesPerDocument lines each), and stock
    // adjustments one line each.
    Kind pickKind() {
        const int k = pick(10);
        return k < 4 ? Kind::purchase : k < 8 ? Kind::sale : k < 9 ? Kind::transfer : Kind::adjustment;
    }

    static void runOnce(SqlStatement &statement) {
        statement.run();
        statement.reset();
    }

    void insertDocuments() {
        SqlStatement po(db_, "INSERT INTO PO (oid, transDate, id, supplier, branch, cancel) VALUES (?, ?, ?, ?, ?, ?)");
        SqlStatement pItem(db_, "INSERT INTO PItem (po, position, price, quantity, product) VALUES (?, ?, ?, ?, ?)");
        SqlStatement so(db_, "INSERT INTO SO (oid, transDate, id, branch, cancel) VALUES (?, ?, ?, ?, ?)");
        SqlStatement sItem(db_, "INSERT INTO SItem (so, position, quantity, product, cost) VALUES (?, ?, ?, ?, ?)");
        SqlStatement shift(db_, "INSERT INTO Shift (oid, transDate, id, \"from\", \"to\", cancel) VALUES (?, ?, ?, ?, ?, ?)");
        SqlStatement shItem(db_, "INSERT INTO ShItem (shift, position, quantity, product) VALUES (?, ?, ?, ?)");
        SqlStatement stock(db_, "INSERT INTO Stock (oid, transDate, product, cost, branch, quantity, cancel)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?)");
        int written = 0;
        for (std::int32_t number = 1; written < size_.lines; ++number) {
            const Kind kind = pickKind();
            const bool cancelled = pick(50) == 0;
            const std::int32_t oid = newOid();
            const dbDateTime date = randomDate();
            switch (kind) {
            case Kind::purchase:
                runOnce(po.bindAll(oid, date, number, pickFrom(suppliers_), pickFrom(branches_), cancelled));
                break;
            case Kind::sale: runOnce(so.bindAll(oid, date, number, pickFrom(branches_), cancelled)); break;
            case Kind::transfer:
                runOnce(shift.bindAll(oid, date, number, pickFrom(branches_), pickFrom(branches_), cancelled));
                break;
            case Kind::adjustment:
                // An adjustment is a single line of its own, so it counts one and skips the item
                // loop. Its cost is always 5.0 and its quantity lies between -10 and 10.
                runOnce(stock.bindAll(oid, date, pickFrom(products_), 5.0, pickFrom(branches_), pick(21) - 10, cancelled));
                ++written;
                continue;
            }
            // The written check can stop inside a document, so the last purchase, sale or transfer
            // may have fewer than linesPerDocument lines.
            for (int position = 0; position < size_.linesPerDocument && written < size_.lines; ++position, ++written) {
                const int quantity = 1 + pick(20);
                // Price lies between 1.00 and 99.98; for sales it is bound to the cost column.
                const double price = 1.0 + pick(9999) / 100.0;
                if (kind == Kind::purchase) runOnce(pItem.bindAll(oid, position, price, quantity, pickFrom(products_)));
                else if (kind == Kind::sale) runOnce(sItem.bindAll(oid, position, quantity, pickFrom(products_), price));
                else runOnce(shItem.bindAll(oid, position, quantity, pickFrom(products_)));
            }
        }
    }

    zelboDatabase &db_;
    ShopSize size_;
    std::mt19937 random_;
    std::int64_t nextOid_ = 0;
    std::int64_t blockEnd_ = 0;
    std::vector<std::int32_t> branches_;
    std::vector<std::int32_t> suppliers_;
    std::vector<std::int32_t> products_;
};

}  // namespace

ShopKeys generateShop(zelboDatabase &database, const ShopSize &size) {
    // lines may be 0, which makes no documents. Products and branches must exist for the returned
    // keys, and linesPerDocument must be at least 1.
    if (size.products < 1 || size.branches < 1 || size.lines < 0 || size.linesPerDocument < 1)
        throw std::invalid_argument("a shop needs products, branches and at least one line per document");
    database.beginExclusive();
    try {
        const ShopKeys keys = Generator(database, size).run();
        database.commit();
        return keys;
    } catch (...) {
        database.rollback();
        database.commit();
        throw;
    }
}
