#pragma once
// Splits a search condition into tokens. Only ASCII is allowed outside
// quoted texts; inside them any UTF-8 text is kept as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TokenKind {
    name,      // a field or reference name, or a keyword
    text,      // a quoted text, quotes removed and '' made one quote
    integer,   // decimal digits with an optional leading minus
    symbol,    // ( ) . = != <> > < >= <=
    end,
};

struct ConditionToken {
    TokenKind kind = TokenKind::end;
    std::string spelling;  // names, texts and symbols
    std::int64_t number = 0;
    std::size_t offset = 0;  // where it starts in the condition
};

// Throws ConditionError on a character outside the grammar, an unclosed
// quote or an integer beyond 64 bits. The last token is always `end`.
std::vector<ConditionToken> tokenizeCondition(std::string_view text);
