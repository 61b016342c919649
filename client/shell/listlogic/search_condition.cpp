/*
 * Builds a condition text from pieces joined with "and". Quoted values have each single quote
 * doubled, so O'Neil becomes O''Neil.
 */
#include "client/shell/listlogic/search_condition.h"

std::string quoteConditionValue(std::string_view value) {
    std::string quoted;
    quoted.reserve(value.size());
    for (const char c : value) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

void SearchCondition::addContains(std::string_view field, std::string_view value) {
    append(std::string(field) + " like '%" + quoteConditionValue(value) + "%'");
}

void SearchCondition::addEquals(std::string_view field, std::string_view value) {
    append(std::string(field) + "='" + quoteConditionValue(value) + "'");
}

void SearchCondition::addNumber(std::string_view field, std::int64_t number) {
    append(std::string(field) + "=" + std::to_string(number));
}

void SearchCondition::addFixed(std::string_view piece) { append(piece); }

void SearchCondition::append(std::string_view piece) {
    // The continuation form puts "and " even before the first piece, so the text can follow an
    // existing condition. Two pieces give "and a=1 and b=2", while the other form gives "a=1 and
    // b=2".
    if (form_ == Form::continuation) {
        if (!text_.empty()) text_ += ' ';
        text_ += "and ";
    } else if (!text_.empty()) {
        text_ += " and ";
    }
    text_ += piece;
}
