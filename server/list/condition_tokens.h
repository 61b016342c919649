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

// More tokens than any condition within the nesting and comparison limits
// of condition_syntax.h can hold; a longer text is refused as it is read, so
// a huge body never becomes a huge token list.
constexpr std::size_t maxConditionTokens = 4096;

// Throws ConditionError on a character outside the grammar, an unclosed
// quote, an integer beyond 64 bits or more than maxConditionTokens tokens.
// The last token is always `end`.
std::vector<ConditionToken> tokenizeCondition(std::string_view text);
