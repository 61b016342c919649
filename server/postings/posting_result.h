#pragma once
// What a numbering, posting or reversal answers. Every refusal happens before
// the operation has stored anything of its own; earlier lines of the same
// request may already be posted, so the caller rolls back.
#include <cstdint>
#include <stdexcept>
#include <string>

enum class PostingRefusal {
    none,
    missingRecord,  // a supplier or branch the document names does not exist
    shortage,       // a branch row would fall below 0
    outOfRange,     // a quantity or counter would leave int32, or a price is beyond what the system can show
    badQuantity,    // a transfer line of 0 or fewer units
    cancelled,      // the document is already cancelled
};

struct PostingResult {
    PostingRefusal refusal = PostingRefusal::none;
    std::string productName;     // the product of the refused line, when there is one
    std::int64_t shortfall = 0;  // units missing, for a shortage

    bool posted() const { return refusal == PostingRefusal::none; }
    explicit operator bool() const { return posted(); }

    static PostingResult done() { return {}; }
    static PostingResult refused(PostingRefusal refusal, std::string productName = {},
                                 std::int64_t shortfall = 0) {
        return {refusal, std::move(productName), shortfall};
    }
};

// A line whose product cannot be opened: not a refusal but a broken request,
// which the request loop rolls back and records.
class PostingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
