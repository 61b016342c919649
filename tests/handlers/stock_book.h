#pragma once
// An independent book of stock: what every product, branch row, average cost
// and branch counter must hold after each document request, worked out from
// the posting rules alone. The end-to-end tests replay random documents
// through the server and through this book and compare the two.
//
// Each operation either accepts (and changes the book) or refuses (and
// changes nothing), and says what the server must answer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct BookProduct {
    std::string name;
    std::int32_t quantity = 0;
    double average = 0;
    float purchaseCost = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;  // (branch, quantity) in the product's row order
};

struct BookBranch {
    std::string po, so, shift;
    std::int32_t poId = 0, soId = 0, shiftId = 0;
};

// A purchase line's price, or the cost a sales line left with.
struct BookLine {
    std::int32_t product = 0;
    std::int32_t quantity = 0;
    double value = 0;
};

enum class BookKind { purchase, sale, transfer, adjustment };

struct BookDocument {
    BookKind kind = BookKind::purchase;
    std::int32_t branch = 0;  // the sending branch of a transfer
    std::int32_t to = 0;      // the receiving branch of a transfer
    std::vector<BookLine> lines;  // an adjustment has one line: product, signed change, cost
    bool cancelled = false;
};

// What the server must answer: accepted or not, and the text that follows
// (the document number, or the refusal text; nullopt where any text will do).
struct BookAnswer {
    bool accepted = false;
    std::optional<std::string> text;
    BookDocument document;  // the document as stored, when accepted
};

class StockBook {
public:
    std::map<std::int32_t, BookProduct> products;
    std::map<std::int32_t, BookBranch> branches;
    std::map<std::int32_t, BookDocument> documents;

    BookAnswer purchase(std::int32_t branch, const std::vector<BookLine> &lines);
    BookAnswer sale(std::int32_t branch, const std::vector<BookLine> &lines);
    BookAnswer transfer(std::int32_t from, std::int32_t to, const std::vector<BookLine> &lines);
    BookAnswer adjustment(std::int32_t product, std::int32_t branch, std::int32_t change);
    BookAnswer cancel(std::int32_t oid);
    BookAnswer updatePurchase(std::int32_t oid, std::int32_t branch, const std::vector<BookLine> &lines);
    BookAnswer updateSale(std::int32_t oid, std::int32_t branch, const std::vector<BookLine> &lines);
};
