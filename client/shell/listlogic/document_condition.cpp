#include "client/shell/listlogic/document_condition.h"

#include "client/shell/listlogic/field_checks.h"
#include "client/shell/listlogic/search_condition.h"

namespace {

bool isBlank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "branch=12", or "(from=12 or to=12)" for a document of two branches.
std::string branchPiece(const std::vector<std::string> &fields, std::int32_t branch) {
    std::string piece;
    for (const std::string &field : fields) {
        if (!piece.empty()) piece += " or ";
        piece += field + "=" + std::to_string(branch);
    }
    return fields.size() > 1 ? "(" + piece + ")" : piece;
}

}  // namespace

std::optional<std::string> documentCondition(const DocumentFilters &filters) {
    SearchCondition condition(SearchCondition::Form::continuation);
    if (filters.branch != 0) condition.addFixed(branchPiece(filters.branchFields, filters.branch));
    if (!isBlank(filters.number)) {
        const std::optional<std::int32_t> number = readWholeNumber(filters.number);
        if (!number) return std::nullopt;
        condition.addNumber("id", *number);
    }
    for (const TextFilter &filter : filters.contains) {
        if (isBlank(filter.text)) continue;
        if (!filter.setReference.empty()) condition.addFixed(filter.setReference + "!=null");
        condition.addContains(filter.field, trimmed(filter.text));
    }
    condition.addFixed(filters.notCancelled ? "cancel=false" : "cancel=true");
    return condition.text();
}
