// Random sequences of documents, valid and refused, driven through the
// server and through an independent book of stock; after every request the
// stored products, rows, averages and counters must match the book, and a
// refused request must have left nothing behind.
#include "tests/handlers/record_fixture.h"
#include "tests/handlers/stock_book.h"

#include <random>
#include <sstream>
#include <type_traits>

namespace {

// Keeps a StockBook beside the server. SetUp seeds it from what the server stored, each step sends
// the same request to both, and expectBookKept and expectDocumentsKept compare the two.
class DocumentSequences : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Three products: a pen with 10 in north and 5 in south at a purchase cost of 1.5 and an
        // average of 2.0; ink with no rows and zero costs; paper with 3 in north at 4.0 and an
        // average of 0.
        for (auto [name, rows, purchaseCost, average] :
             {std::tuple{"原子筆", std::vector<std::pair<std::int32_t, std::int32_t>>{{north, 10}, {south, 5}}, 1.5f, 2.0},
              std::tuple{"墨水", std::vector<std::pair<std::int32_t, std::int32_t>>{}, 0.0f, 0.0},
              std::tuple{"紙", std::vector<std::pair<std::int32_t, std::int32_t>>{{north, 3}}, 4.0f, 0.0}}) {
            // "B" plus the count of products made so far keeps each code distinct.
            const std::int32_t oid = addProduct(name, std::string("B") + std::to_string(products.size()), rows,
                                                purchaseCost, average);
            products.push_back(oid);
            const Product product = stored<Product>(oid);
            BookProduct &entry = book.products[oid];
            // The entry is seeded from the stored record rather than the arguments, so the book
            // starts from whatever the server derived. Its rows start empty and are then filled in
            // the server's order.
            entry = {product.name, product.quantity, product.averageCost, product.purchaseCost, {}};
            for (const BranchInfo &row : product.branchInfos) entry.rows.emplace_back(row.branch, row.quantity);
        }
        for (std::int32_t oid : {north, south}) {
            const Branch branch = stored<Branch>(oid);
            // Counters are read from the server, so the book numbers documents from where the
            // fixture left them.
            book.branches[oid] = {branch.po, branch.so, branch.shift, branch.poId, branch.soId, branch.shiftId};
        }
    }

    // What the server stores must be what the book says.
    void expectBookKept(const std::string &step) {
        for (const auto &[oid, expected] : book.products) {
            const Product product = stored<Product>(oid);
            EXPECT_EQ(product.quantity, expected.quantity) << step << " " << expected.name;
            EXPECT_DOUBLE_EQ(product.averageCost, expected.average) << step << " " << expected.name;
            EXPECT_EQ(product.purchaseCost, expected.purchaseCost) << step << " " << expected.name;
            // Rows are compared as ordered pairs of branch and quantity, so the same quantities in
            // another order still fail.
            std::vector<std::pair<std::int32_t, std::int32_t>> rows;
            for (const BranchInfo &row : product.branchInfos) rows.emplace_back(row.branch, row.quantity);
            EXPECT_EQ(rows, expected.rows) << step << " " << expected.name;
        }
        for (const auto &[oid, expected] : book.branches) {
            const Branch branch = stored<Branch>(oid);
            EXPECT_EQ(branch.poId, expected.poId) << step;
            EXPECT_EQ(branch.soId, expected.soId) << step;
            EXPECT_EQ(branch.shiftId, expected.shiftId) << step;
        }
    }

    // One check serves all three line types. Product and quantity are shared, while price or cost
    // is compared only for the line type that has it.
    template <class Line>
    void expectLines(const std::vector<Line> &stored, const BookDocument &expected, const std::string &what) {
        ASSERT_EQ(stored.size(), expected.lines.size()) << what;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].product, expected.lines[i].product) << what << " line " << i;
            EXPECT_EQ(stored[i].quantity, expected.lines[i].quantity) << what << " line " << i;
            if constexpr (std::is_same_v<Line, PItem>) {
                // The book holds the value as a double, while the sent lines carry a float. Every
                // drawn price is exact in float, so the comparison is exact.
                EXPECT_EQ(stored[i].price, static_cast<float>(expected.lines[i].value)) << what << " line " << i;
            }
            if constexpr (std::is_same_v<Line, SItem>) {
                // Sales lines are sent with a cost of 0. The book holds the cost the server is
                // expected to fill in.
                EXPECT_DOUBLE_EQ(stored[i].cost, expected.lines[i].value) << what << " line " << i;
            }
        }
    }

    // Runs once after all steps and checks each document the book recorded, including its cancel
    // flag.
    void expectDocumentsKept() {
        for (const auto &[oid, expected] : book.documents) {
            const std::string what = "document " + std::to_string(oid);
            switch (expected.kind) {
            case BookKind::purchase: {
                const PO order = stored<PO>(oid);
                EXPECT_EQ(order.cancel, expected.cancelled) << what;
                EXPECT_EQ(order.branch, expected.branch) << what;
                expectLines(order.pItems, expected, what);
                break;
            }
            case BookKind::sale: {
                const SO order = stored<SO>(oid);
                EXPECT_EQ(order.cancel, expected.cancelled) << what;
                EXPECT_EQ(order.branch, expected.branch) << what;
                expectLines(order.items, expected, what);
                break;
            }
            case BookKind::transfer: {
                const Shift moving = stored<Shift>(oid);
                EXPECT_EQ(moving.cancel, expected.cancelled) << what;
                EXPECT_EQ(moving.from, expected.branch) << what;
                EXPECT_EQ(moving.to, expected.to) << what;
                expectLines(moving.items, expected, what);
                break;
            }
            case BookKind::adjustment: {
                const Stock change = stored<Stock>(oid);
                EXPECT_EQ(change.cancel, expected.cancelled) << what;
                // An adjustment has a single quantity and cost, which the book keeps as its first
                // line.
                EXPECT_EQ(change.quantity, expected.lines.at(0).quantity) << what;
                EXPECT_DOUBLE_EQ(change.cost, expected.lines.at(0).value) << what;
                break;
            }
            }
        }
    }

    // Product oids in creation order, which the random picks index into.
    std::vector<std::int32_t> products;
    StockBook book;
};

// The server's answer next to the book's.
void expectAnswer(const BookAnswer &expected, bool accepted, const std::string &text, const std::string &step) {
    EXPECT_EQ(accepted, expected.accepted) << step << ": server said " << text;
    // Texts are compared only when both sides agree on acceptance and the book gives a text.
    if (expected.text && accepted == expected.accepted) {
        EXPECT_EQ(text, *expected.text) << step;
    }
}

TEST_F(DocumentSequences, StockAndAverageCostFollowEveryInsertUpdateAndCancel) {
    // The draws happen in a fixed order from a fixed seed, so the same 300 steps replay each run.
    // Adding or reordering any pick changes every later step.
    std::mt19937 random(7031);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const float prices[] = {0.5f, 1.25f, 2.0f, 3.5f, 7.75f, 10.0f};
    const std::int32_t unknownBranch = 9999;
    // One draw in 12 gives the unknown branch. The second draw happens only otherwise.
    auto branch = [&] { return pick(12) == 0 ? unknownBranch : (pick(2) ? north : south); };
    // One to three lines; `low` is the smallest quantity drawn (0 or below for
    // refused transfer lines and returned sales lines).
    auto lines = [&](int low, int high, bool priced) {
        // Each call draws one to three lines.
        std::vector<BookLine> drawn(1 + pick(3));
        for (BookLine &line : drawn) {
            line.product = products[pick(static_cast<int>(products.size()))];
            // Quantities run from low to high inclusive; lines(-3, 9) draws −3..9. Unpriced lines
            // use no draw for a value.
            line.quantity = low + pick(high - low + 1);
            if (priced) line.value = prices[pick(6)];
        }
        return drawn;
    };
    auto someDocument = [&](BookKind kind) {
        std::vector<std::int32_t> known;
        for (const auto &[oid, document] : book.documents)
            if (document.kind == kind) known.push_back(oid);
        // Returns 99999, an oid the book never recorded, when no document of that kind exists or
        // one time in ten, so unknown documents get refused too.
        return known.empty() || pick(10) == 0 ? 99999 : known[pick(static_cast<int>(known.size()))];
    };

    for (int step = 0; step < 300; ++step) {
        std::ostringstream name;
        name << "step " << step;
        // Kinds 0–5 each come up one time in eight. Draws of 6 and 7 both cancel, a quarter of the
        // steps.
        const int kind = pick(8);
        switch (kind) {
        case 0: {  // purchase order
            const std::int32_t at = branch();
            const std::vector<BookLine> drawn = lines(1, 8, true);
            std::vector<PItem> sent;
            for (const BookLine &line : drawn) sent.push_back({static_cast<float>(line.value), line.quantity, line.product});
            name << " purchase";
            const DocumentReply reply = insertPO(*admin, purchase(at, sent));
            const BookAnswer expected = book.purchase(at, drawn);
            expectAnswer(expected, reply.status > 0, reply.text, name.str());
            // The book records a document only when both sides stored it, keyed by the server's
            // oid. Any disagreement has already failed in expectAnswer.
            if (reply.status > 0 && expected.accepted) book.documents[reply.status] = expected.document;
            break;
        }
        case 1: {  // sales order, now and then with a returned line
            const std::int32_t at = branch();
            // One sale in six draws quantities from −3, giving returned lines or a refused zero.
            const std::vector<BookLine> drawn = lines(pick(6) == 0 ? -3 : 1, 9, false);
            std::vector<SItem> sent;
            for (const BookLine &line : drawn) sent.push_back({line.quantity, line.product, 0});
            name << " sale";
            const DocumentReply reply = insertSO(*admin, sale(at, sent));
            const BookAnswer expected = book.sale(at, drawn);
            expectAnswer(expected, reply.status > 0, reply.text, name.str());
            if (reply.status > 0 && expected.accepted) book.documents[reply.status] = expected.document;
            break;
        }
        case 2: {  // transfer
            const std::int32_t from = branch();
            const std::int32_t to = pick(2) ? north : south;
            // A transfer can draw a quantity of 0, which the server refuses.
            const std::vector<BookLine> drawn = lines(0, 7, false);
            std::vector<ShItem> sent;
            for (const BookLine &line : drawn) sent.push_back({line.quantity, line.product});
            name << " transfer";
            const DocumentReply reply = insertShift(*admin, transfer(from, to, sent));
            const BookAnswer expected = book.transfer(from, to, drawn);
            expectAnswer(expected, reply.status > 0, reply.text, name.str());
            if (reply.status > 0 && expected.accepted) book.documents[reply.status] = expected.document;
            break;
        }
        case 3: {  // stock adjustment
            const std::int32_t product = products[pick(static_cast<int>(products.size()))];
            const std::int32_t at = branch();
            // A change from −6 to 6, zero included.
            const std::int32_t change = pick(13) - 6;
            name << " adjustment";
            const std::int32_t status = insertStock(*admin, adjustment(product, at, change));
            const BookAnswer expected = book.adjustment(product, at, change);
            // An adjustment answers only with a status, so there is no text to compare.
            expectAnswer(expected, status > 0, {}, name.str());
            if (status > 0 && expected.accepted) book.documents[status] = expected.document;
            break;
        }
        case 4: {  // purchase order changed
            const std::int32_t oid = someDocument(BookKind::purchase);
            const std::int32_t at = branch();
            const std::vector<BookLine> drawn = lines(1, 8, true);
            std::vector<PItem> sent;
            for (const BookLine &line : drawn) sent.push_back({static_cast<float>(line.value), line.quantity, line.product});
            name << " purchase update " << oid;
            const DocumentReply reply = updatePO(*admin, oid, purchase(at, sent));
            const BookAnswer expected = book.updatePurchase(oid, at, drawn);
            // An update answers Ok rather than an oid. The book keeps the changed document under
            // its existing oid.
            expectAnswer(expected, reply.status == Ok, reply.text, name.str());
            break;
        }
        case 5: {  // sales order changed
            const std::int32_t oid = someDocument(BookKind::sale);
            const std::int32_t at = branch();
            const std::vector<BookLine> drawn = lines(1, 9, false);
            std::vector<SItem> sent;
            for (const BookLine &line : drawn) sent.push_back({line.quantity, line.product, 0});
            name << " sale update " << oid;
            const DocumentReply reply = updateSO(*admin, oid, sale(at, sent));
            const BookAnswer expected = book.updateSale(oid, at, drawn);
            expectAnswer(expected, reply.status == Ok, reply.text, name.str());
            break;
        }
        default: {  // cancel any kind of document
            // Pairs each table name for deleteRecord with the kind used to pick an oid.
            static const std::pair<BookKind, const char *> tables[] = {{BookKind::purchase, "PO"},
                                                                       {BookKind::sale, "SO"},
                                                                       {BookKind::transfer, "Shift"},
                                                                       {BookKind::adjustment, "Stock"}};
            const auto [documentKind, table] = tables[pick(4)];
            const std::int32_t oid = someDocument(documentKind);
            name << " cancel " << table << " " << oid;
            // The request goes through deleteRecord, but the book handles it as a cancel.
            // expectDocumentsKept later reads the document and expects its cancel flag set.
            const std::int32_t status = deleteRecord(*admin, table, oid, server->adminOid());
            expectAnswer(book.cancel(oid), status == Ok, {}, name.str());
            break;
        }
        }
        // Checked after every step, refused or not, so a refusal that left changes behind fails at
        // its own step.
        expectBookKept(name.str());
        // Stops at the first failing step, since the book no longer matches the server and later
        // steps would only repeat the failure.
        if (HasFailure()) return;
    }
    // Document contents are checked once, after the last step.
    expectDocumentsKept();
}

}  // namespace
