#pragma once
// The condition of a document list (purchase orders, sales orders,
// transfers, stock adjustments): pieces that follow the server's own date
// range, in the order branch, number, text filters, cancel flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A text searched with like on `field` ("supplier.name"). When
// `setReference` is named ("customer"), a filled-in text also asks for that
// reference to be set, so documents without one never match.
struct TextFilter {
    std::string field;
    std::string text;
    std::string setReference;
};

struct DocumentFilters {
    std::int32_t branch = 0;  // 0: every branch
    std::string number;       // the number box as typed; blank: any number
    // Blank texts are left out.
    std::vector<TextFilter> contains;
    bool notCancelled = true;  // "未注銷" ticked
    // The fields the branch filter matches; a document with two branches (a
    // transfer's from and to) shows under either of them.
    std::vector<std::string> branchFields{"branch"};
    // The branch's prefix field of this series ("branch.po"), when the number
    // may be typed as the list shows it, prefix and all ("PE1561"); empty:
    // digits only.
    std::string prefixField;
};

// Nothing when the number box holds neither a whole number nor, where the
// list has a prefix field, a prefix followed by the digits of a number.
std::optional<std::string> documentCondition(const DocumentFilters &filters);
