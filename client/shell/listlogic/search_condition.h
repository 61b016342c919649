#pragma once
// The condition text a list window sends with its List request, in the
// server's search language (README, "Searching in lists"). Values typed by
// the employee are always quoted here, with a ' inside doubled, so that no
// search text can change the shape of the condition.
#include <cstdint>
#include <string>
#include <string_view>

// The value with every ' doubled, ready to stand between quotes.
std::string quoteConditionValue(std::string_view value);

class SearchCondition {
public:
    // Master lists send a whole condition ("a and b"); document and message
    // lists send pieces that follow the server's own date range, each
    // beginning with "and" ("and a and b").
    enum class Form { standalone, continuation };

    explicit SearchCondition(Form form = Form::standalone) : form_(form) {}

    // field like '%value%'
    void addContains(std::string_view field, std::string_view value);
    // field='value'
    void addEquals(std::string_view field, std::string_view value);
    // field=<number>
    void addNumber(std::string_view field, std::int64_t number);
    // A piece of the window's own making, such as "quantity>0".
    void addFixed(std::string_view piece);

    bool empty() const { return text_.empty(); }
    const std::string &text() const { return text_; }

private:
    void append(std::string_view piece);

    Form form_;
    std::string text_;
};
