/*
 * Turns the product list's search boxes into a SearchCondition text: one of code, name or
 * category, taken in that order, plus an optional stock filter.
 */
#include "client/shell/productlogic/product_search.h"

#include "client/shell/listlogic/search_condition.h"

namespace {

// Strips spaces only, not tabs: "  ab " gives "ab", and an all-space text gives empty, which
// counts as an empty box.
std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::string productCondition(const ProductSearch &search) {
    SearchCondition condition;
    if (const std::string code = trimmed(search.code); !code.empty())
        condition.addContains("id", code);
    else if (const std::string name = trimmed(search.name); !name.empty())
        condition.addContains("name", name);
    else if (!search.category.empty())
        condition.addEquals("category.name", search.category);
    if (search.stock == ProductSearch::Stock::inStock)
        condition.addFixed("quantity>0");
    else if (search.stock == ProductSearch::Stock::noStock)
        condition.addFixed("quantity=0");
    return condition.text();
}
