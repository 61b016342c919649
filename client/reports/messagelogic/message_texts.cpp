/*
 * Builds the message search condition, the text of a reply, and the online staff list without the
 * current employee.
 */
#include "client/reports/messagelogic/message_texts.h"

#include "client/shell/listlogic/search_condition.h"

#include <algorithm>
#include <charconv>

namespace {

std::string trimmed(const std::string &text) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // Searches backwards only as far as begin, so an all-blank text gives begin == end and an
    // empty result.
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

}  // namespace

std::string messageCondition(const std::string &typed) {
    const std::string text = trimmed(typed);
    SearchCondition condition(SearchCondition::Form::continuation);
    if (!text.empty()) condition.addContains("message", text);
    return condition.text();
}

std::string replyText(const std::string &senderName, const std::string &original) {
    return "\n" + std::string(30, '-') + "\n回覆 " + senderName + " 以下的信息:\n" + original;
}

std::vector<OnlineEmployee> othersOnline(const std::vector<OnlineEmployee> &listed, std::int32_t self) {
    std::vector<OnlineEmployee> others;
    for (const OnlineEmployee &employee : listed) {
        std::int32_t oid = 0;
        const auto [end, error] = std::from_chars(employee.oid.data(), employee.oid.data() + employee.oid.size(), oid);
        // An oid whose text does not start with a number is kept, so only an oid that reads as
        // self removes an entry.
        if (error == std::errc() && oid == self) continue;
        others.push_back(employee);
    }
    return others;
}
