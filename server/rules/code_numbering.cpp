/*
 * Gives master records without a code the next numeric code of their table, found by a query and
 * incremented as decimal text.
 */
#include "server/rules/code_numbering.h"

#include "common/db/sql_statement.h"
#include "common/db/sql_value.h"

#include <algorithm>

std::string incrementDecimal(std::string_view digits) {
    // Leading zeros are dropped first, so "000" or an empty text becomes empty and then "1".
    std::string number(digits.substr(std::min(digits.find_first_not_of('0'), digits.size())));
    int position = static_cast<int>(number.size()) - 1;
    while (position >= 0 && number[position] == '9') number[position--] = '0';
    if (position < 0) number.insert(number.begin(), '1');
    else ++number[position];
    return number;
}

std::string nextCode(zelboDatabase &db, std::string_view table, std::string_view firstCode) {
    // Numeric order of all-digit texts: fewer significant digits is smaller,
    // equal lengths compare as texts.
    SqlStatement largest(db, "SELECT id FROM " + quoteIdentifier(table) +
                                 " WHERE id GLOB '[0-9]*' AND id NOT GLOB '*[^0-9]*'"
                                 " ORDER BY length(ltrim(id, '0')) DESC, ltrim(id, '0') DESC LIMIT 1");
    if (!largest.step()) return std::string(firstCode);
    return incrementDecimal(largest.columnText(0));
}

void numberEmptyCode(zelboDatabase &db, std::string &id, std::string_view table,
                     std::string_view firstCode) {
    if (id.empty()) id = nextCode(db, table, firstCode);
}
