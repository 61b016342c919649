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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number typed as the list shows it, its branch prefix before the digits.
// The prefix may itself end in digits ("P2" + "1561"), so every cut of the
// trailing digits into the prefix's end and a number is a candidate:
// "(branch.po='P2' and id=1561 or branch.po='P' and id=21561 ...)".
// Numbers are written without leading zeros, so a cut before a 0 is none.
// The prefix holds something besides digits: digits alone are a plain number.
std::optional<std::string> prefixedNumberPiece(const std::string &typed, const std::string &prefixField) {
    std::size_t digits = typed.size();
    while (digits > 0 && isDigit(typed[digits - 1])) --digits;
    if (digits == 0) return std::nullopt;
    std::string piece;
    for (std::size_t cut = digits; cut < typed.size(); ++cut) {
        if (typed[cut] == '0' && cut + 1 < typed.size()) continue;
        const std::optional<std::int32_t> number = readWholeNumber(std::string_view(typed).substr(cut));
        if (!number) continue;
        if (!piece.empty()) piece += " or ";
        piece += prefixField + "='" + quoteConditionValue(typed.substr(0, cut)) + "' and id=" + std::to_string(*number);
    }
    if (piece.empty()) return std::nullopt;
    return "(" + piece + ")";
}

}  // namespace

std::optional<std::string> documentCondition(const DocumentFilters &filters) {
    SearchCondition condition(SearchCondition::Form::continuation);
    if (filters.branch != 0) condition.addFixed(branchPiece(filters.branchFields, filters.branch));
    if (!isBlank(filters.number)) {
        if (const std::optional<std::int32_t> number = readWholeNumber(filters.number)) {
            condition.addNumber("id", *number);
        } else {
            if (filters.prefixField.empty()) return std::nullopt;
            const std::optional<std::string> piece = prefixedNumberPiece(trimmed(filters.number), filters.prefixField);
            if (!piece) return std::nullopt;
            condition.addFixed(*piece);
        }
    }
    for (const TextFilter &filter : filters.contains) {
        if (isBlank(filter.text)) continue;
        if (!filter.setReference.empty()) condition.addFixed(filter.setReference + "!=null");
        condition.addContains(filter.field, trimmed(filter.text));
    }
    condition.addFixed(filters.notCancelled ? "cancel=false" : "cancel=true");
    return condition.text();
}
