#pragma once
// A report request as the windows send it: the report's name, then its
// arguments in the report's order, each an int32 (date stamps, oids) or a
// text (a branch name, a product oid as text).
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

using ReportArgument = std::variant<std::int32_t, std::string>;

struct ReportRequest {
    std::string name;
    std::vector<ReportArgument> arguments;

    bool operator==(const ReportRequest &) const = default;
};

// A date range as two stamps: the first day's 00:00:00 and the last day's
// 23:59:59, the way every report window sends it.
struct DateRange {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
