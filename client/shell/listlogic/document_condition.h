#pragma once
// The condition of a document list (purchase orders, sales orders,
// transfers, stock adjustments): pieces that follow the server's own date
// range, in the order branch, number, text filters, cancel flag.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DocumentFilters {
    std::int32_t branch = 0;  // 0: every branch
    std::string number;       // the number box as typed; blank: any number
    // (field, text) pairs searched with like; blank texts are left out.
    std::vector<std::pair<std::string, std::string>> contains;
    bool notCancelled = true;  // "未注銷" ticked
    // The fields the branch filter matches; a document with two branches (a
    // transfer's from and to) shows under either of them.
    std::vector<std::string> branchFields{"branch"};
};

// Nothing when the number box holds anything but a whole number.
std::optional<std::string> documentCondition(const DocumentFilters &filters);
