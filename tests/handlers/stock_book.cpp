/*
 * Models the stock the server should keep, so tests can compare server results against it. It
 * holds products with per-branch rows, a total quantity and a moving-average cost; branches with
 * number prefixes and counters; and stored documents. Each public operation copies the whole book
 * into next, applies its change there, and assigns it back only on success, so a refusal leaves
 * the book as it was. Updates match the sent lines against the stored document, reverse only the
 * stored lines no sent line repeats, and post only the sent lines that repeat nothing.
 */
#include "tests/handlers/stock_book.h"

#include <stdexcept>

namespace {

// Receipts blend their price in by quantity, reversals take it out again.
// Nothing left (or less than nothing) means an average of 0, and an average
// never falls below 0.
double blend(std::int64_t quantity, double average, std::int64_t change, double price) {
    // For example, 10 held at average 2 plus 5 received at 5 give total 15 and (20 + 25) / 15 = 3;
    // reversing those 5 at 5 gives (45 - 25) / 10 = 2.
    const std::int64_t total = quantity + change;
    // Returning early also avoids dividing by a zero or negative total.
    if (total <= 0) return 0;
    const double value =
        (static_cast<double>(quantity) * average + static_cast<double>(change) * price) / static_cast<double>(total);
    // A reversal can take out more value than remains: 2 at average 1 less 1 at price 5 gives (2 -
    // 5) / 1 = -3, which is held at 0.
    return value < 0 ? 0 : value;
}

// Returns a reference to the quantity in the product's row for the branch, so callers change stock
// in place; throws logic_error when the product has no such row.
std::int32_t &rowOf(BookProduct &product, std::int32_t branch) {
    for (auto &[rowBranch, quantity] : product.rows)
        if (rowBranch == branch) return quantity;
    throw std::logic_error("every product has a row for every branch");
}

BookAnswer refused(std::optional<std::string> text) { return {false, std::move(text), {}}; }

// The refusal that reversing a document gives, or nothing when the book
// (a copy the caller drops on refusal) now holds the reversed state.
bool reverse(StockBook &book, const BookDocument &document) {
    if (document.cancelled) return false;
    // A refusal can come after earlier lines are already reversed; the book is then partly
    // changed, and only the caller dropping its copy keeps that from showing.
    for (const BookLine &line : document.lines) {
        BookProduct &product = book.products.at(line.product);
        switch (document.kind) {
        case BookKind::purchase: {
            std::int32_t &row = rowOf(product, document.branch);
            // Undoing a receipt needs the branch to still hold the goods it received.
            if (row < line.quantity) return false;
            row -= line.quantity;
            // The blend uses the quantity before it is lowered, so it must come before the
            // subtraction.
            product.average = blend(product.quantity, product.average, -line.quantity, line.value);
            product.quantity -= line.quantity;
            break;
        }
        case BookKind::sale: {
            std::int32_t &row = rowOf(product, document.branch);
            // Sale lines are put back into stock at the cost they were sold at.
            if (row + line.quantity < 0) return false;  // a returned (negative) line taken back out
            row += line.quantity;
            product.average = blend(product.quantity, product.average, line.quantity, line.value);
            product.quantity += line.quantity;
            break;
        }
        case BookKind::transfer:
            // A transfer is undone in one pass over the rows: stock leaves the destination, to,
            // and returns to the source branch.
            for (auto &[branch, quantity] : product.rows) {
                if (branch == document.to) {
                    if (quantity < line.quantity) return false;
                    quantity -= line.quantity;
                }
                if (branch == document.branch) quantity += line.quantity;
            }
            break;
        case BookKind::adjustment: {
            std::int32_t &row = rowOf(product, document.branch);
            // The stored line quantity is the adjustment's change, so a negative change is undone
            // by adding stock back.
            if (row - line.quantity < 0) return false;
            row -= line.quantity;
            // The average is re-blended only while stock remains afterwards; otherwise it stays as
            // it was.
            if (product.quantity - line.quantity > 0)
                product.average = blend(product.quantity, product.average, -line.quantity, line.value);
            product.quantity -= line.quantity;
            break;
        }
        }
    }
    return true;
}

void postPurchase(StockBook &book, std::int32_t branch, const std::vector<BookLine> &lines) {
    for (const BookLine &line : lines) {
        BookProduct &product = book.products.at(line.product);
        product.average = blend(product.quantity, product.average, line.quantity, line.value);
        product.quantity += line.quantity;
        // The purchase cost is the last line's price, stored as a float; when a product has
        // several lines, the last one sets it.
        product.purchaseCost = static_cast<float>(line.value);
        rowOf(product, branch) += line.quantity;
    }
}

// Sales lines take the average as their cost; the first short line refuses
// with its product and shortfall.
struct Short {
    std::string name;
    std::int64_t missing = 0;
};

// The lines are taken by reference so each line's value can be set to the product's average, its
// cost. A sale leaves the average itself unchanged.
std::optional<Short> postSale(StockBook &book, std::int32_t branch, std::vector<BookLine> &lines) {
    for (BookLine &line : lines) {
        BookProduct &product = book.products.at(line.product);
        std::int32_t &row = rowOf(product, branch);
        // For example, a row of 10 and a line of 11 refuse with a shortfall of 1. Earlier lines
        // are already posted in the book by then.
        if (row < line.quantity) return Short{product.name, static_cast<std::int64_t>(line.quantity) - row};
        line.value = product.average;
        row -= line.quantity;
        product.quantity -= line.quantity;
    }
    return std::nullopt;
}

// A document sent again: the stored lines some sent line repeats (in the same
// branch; a purchase line by its price too) stay posted, each repeated once
// at most. `changed` holds the stored lines to reverse, `repeated` for each
// sent line the stored line it repeats or -1.
struct Repeats {
    BookDocument changed;
    std::vector<int> repeated;
};

Repeats repeatsOf(const BookDocument &stored, std::int32_t branch, const std::vector<BookLine> &sent) {
    // Copying the stored document keeps its kind, branch and destination in changed; only its
    // lines are rebuilt.
    Repeats repeats{stored, std::vector<int>(sent.size(), -1)};
    repeats.changed.lines.clear();
    std::vector<bool> taken(stored.lines.size(), false);
    // When the branch differs, no line repeats, so every stored line is reversed and every sent
    // line posted anew.
    for (std::size_t line = 0; line < sent.size() && branch == stored.branch; ++line)
        for (std::size_t old = 0; old < stored.lines.size(); ++old) {
            const BookLine &a = stored.lines[old];
            const BookLine &b = sent[line];
            // The first stored line not yet taken wins, so stored [A×2, A×2] and sent [A×2] pair
            // the sent line with the first stored line and reverse the second. Purchase prices are
            // compared as floats.
            if (!taken[old] && a.product == b.product && a.quantity == b.quantity &&
                (stored.kind != BookKind::purchase || float(a.value) == float(b.value))) {
                taken[old] = true;
                repeats.repeated[line] = int(old);
                break;
            }
        }
    for (std::size_t old = 0; old < stored.lines.size(); ++old)
        if (!taken[old]) repeats.changed.lines.push_back(stored.lines[old]);
    return repeats;
}

std::vector<BookLine> linesNotRepeated(const std::vector<BookLine> &sent, const Repeats &repeats) {
    std::vector<BookLine> left;
    for (std::size_t line = 0; line < sent.size(); ++line)
        if (repeats.repeated[line] < 0) left.push_back(sent[line]);
    return left;
}

}  // namespace

BookAnswer StockBook::purchase(std::int32_t branch, const std::vector<BookLine> &lines) {
    if (!branches.contains(branch)) return refused("找不到供應商或分店.");
    StockBook next = *this;
    BookBranch &numbering = next.branches.at(branch);
    // The number is the branch's prefix followed by its counter; prefix PN and counter 12 give
    // PN12 and leave 13.
    const std::string number = numbering.po + std::to_string(numbering.poId++);
    postPurchase(next, branch, lines);
    *this = std::move(next);
    return {true, number, {BookKind::purchase, branch, 0, lines, false}};
}

BookAnswer StockBook::sale(std::int32_t branch, const std::vector<BookLine> &lines) {
    if (!branches.contains(branch)) return refused("找不到分店或付款方式.");
    StockBook next = *this;
    BookBranch &numbering = next.branches.at(branch);
    // The counter advances only in the copy, so a refused sale takes no number.
    const std::string number = numbering.so + std::to_string(numbering.soId++);
    // posted is a copy that receives each line's cost from postSale.
    std::vector<BookLine> posted = lines;
    if (const auto missing = postSale(next, branch, posted))
        return refused(missing->name + " 沒有足夠庫存, 欠" + std::to_string(missing->missing) + "件");
    *this = std::move(next);
    return {true, number, {BookKind::sale, branch, 0, posted, false}};
}

BookAnswer StockBook::transfer(std::int32_t from, std::int32_t to, const std::vector<BookLine> &lines) {
    if (!branches.contains(from) || !branches.contains(to)) return refused("找不到分店或付款方式.");
    StockBook next = *this;
    BookBranch &numbering = next.branches.at(from);
    const std::string number = numbering.shift + std::to_string(numbering.shiftId++);
    for (const BookLine &line : lines) {
        BookProduct &product = next.products.at(line.product);
        // A line of zero or fewer refuses without text.
        if (line.quantity <= 0) return refused(std::nullopt);
        // With from equal to to, each row loses and regains the same amount, for a net change of
        // zero.
        for (auto &[branch, quantity] : product.rows) {
            if (branch == from) {
                if (quantity < line.quantity) return refused(product.name + " 沒有足夠庫存");
                quantity -= line.quantity;
            }
            if (branch == to) quantity += line.quantity;
        }
    }
    *this = std::move(next);
    return {true, number, {BookKind::transfer, from, to, lines, false}};
}

BookAnswer StockBook::adjustment(std::int32_t productOid, std::int32_t branch, std::int32_t change) {
    if (!branches.contains(branch)) return refused(std::nullopt);
    StockBook next = *this;
    BookProduct &product = next.products.at(productOid);
    std::int32_t &row = rowOf(product, branch);
    if (row + change < 0) return refused(std::nullopt);
    // The adjustment is costed at the average, or at the last purchase cost when the average is 0;
    // the average itself is not changed.
    const double cost = product.average != 0 ? product.average : static_cast<double>(product.purchaseCost);
    row += change;
    product.quantity += change;
    *this = std::move(next);
    return {true, std::nullopt, {BookKind::adjustment, branch, 0, {{productOid, change, cost}}, false}};
}

BookAnswer StockBook::cancel(std::int32_t oid) {
    if (!documents.contains(oid)) return refused(std::nullopt);
    StockBook next = *this;
    if (!reverse(next, next.documents.at(oid))) return refused(std::nullopt);
    next.documents.at(oid).cancelled = true;
    *this = std::move(next);
    // documents is read after the assignment, so the returned document is marked cancelled.
    return {true, std::nullopt, documents.at(oid)};
}

BookAnswer StockBook::updatePurchase(std::int32_t oid, std::int32_t branch, const std::vector<BookLine> &lines) {
    const char *cannotChange = "無法更改.";
    if (!documents.contains(oid) || documents.at(oid).kind != BookKind::purchase) return refused(cannotChange);
    StockBook next = *this;
    // Goods that have moved on: the refusal names the product and the
    // shortage (the update tests check that text).
    const Repeats repeats = repeatsOf(documents.at(oid), branch, lines);
    // The stored lines no sent line repeats are reversed before the branch is checked, all in the
    // copy.
    if (!reverse(next, repeats.changed)) return refused(std::nullopt);
    if (!branches.contains(branch)) return refused(cannotChange);
    postPurchase(next, branch, linesNotRepeated(lines, repeats));
    BookDocument &order = next.documents.at(oid);
    order.branch = branch;
    // The stored lines become exactly the sent lines, repeated ones included.
    order.lines = lines;
    *this = std::move(next);
    return {true, std::nullopt, documents.at(oid)};
}

BookAnswer StockBook::updateSale(std::int32_t oid, std::int32_t branch, const std::vector<BookLine> &lines) {
    const char *cannotChange = "無法更改.";
    if (!documents.contains(oid) || documents.at(oid).kind != BookKind::sale) return refused(cannotChange);
    StockBook next = *this;
    const Repeats repeats = repeatsOf(documents.at(oid), branch, lines);
    // A failed reversal and an unknown branch both give the same refusal text.
    if (!reverse(next, repeats.changed) || !branches.contains(branch)) return refused(cannotChange);
    std::vector<BookLine> changed = linesNotRepeated(lines, repeats);
    if (const auto missing = postSale(next, branch, changed)) return refused(missing->name + " 沒有足夠庫存");
    // Repeated lines keep the cost they left with; the others take the one just posted.
    std::vector<BookLine> posted = lines;
    for (std::size_t line = 0, costed = 0; line < posted.size(); ++line)
        posted[line].value = repeats.repeated[line] >= 0
                                 ? documents.at(oid).lines[std::size_t(repeats.repeated[line])].value
                                 : changed[costed++].value;
    BookDocument &order = next.documents.at(oid);
    order.branch = branch;
    order.lines = posted;
    *this = std::move(next);
    return {true, std::nullopt, documents.at(oid)};
}
