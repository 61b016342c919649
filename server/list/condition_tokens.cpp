/*
 * Scans a condition once from left to right. run skips blanks, checks the token count, and lets
 * next pick a reader by the first character: quoted text, integer, name, or else symbol. Each
 * reader moves the shared position past its token and records where the token began. A character
 * that no reader accepts is refused with its offset, and the list always closes with an end token
 * at the text's length.
 */
#include "server/list/condition_tokens.h"

#include "server/list/condition_error.h"

#include <charconv>

namespace {

// Only these four ASCII blanks separate tokens. Any other unexpected byte outside quotes, a
// non-ASCII one included, reaches symbol and is refused.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNamePart(char c) { return isNameStart(c) || isDigit(c); }

[[noreturn]] void refuse(const std::string &what, std::size_t offset) {
    throw ConditionError(what + " at offset " + std::to_string(offset));
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : text_(text) {}

    std::vector<ConditionToken> run() {
        std::vector<ConditionToken> tokens;
        for (;;) {
            while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
            if (pos_ >= text_.size()) break;
            // The count is checked before each new token, so the list holds at most
            // maxConditionTokens tokens plus end, and the rest of a long text is never read.
            if (tokens.size() == maxConditionTokens) refuse("too many tokens", pos_);
            tokens.push_back(next());
        }
        ConditionToken end;
        end.offset = text_.size();
        tokens.push_back(end);
        return tokens;
    }

private:
    ConditionToken next() {
        const char c = text_[pos_];
        if (c == '\'') return quoted();
        // A minus starts a number only directly before a digit. "-5" is one integer token, while a
        // lone "-" reaches symbol and is refused.
        if (isDigit(c) || (c == '-' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) return integer();
        if (isNameStart(c)) return name();
        return symbol();
    }

    // Bytes between quotes are copied one by one, so UTF-8 passes unchanged, and 'it''s' gives
    // it's. An unclosed quote is reported at its opening offset.
    ConditionToken quoted() {
        ConditionToken token{TokenKind::text, {}, 0, pos_};
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) refuse("unclosed quote", token.offset);
            const char c = text_[pos_++];
            if (c != '\'') {
                token.spelling += c;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '\'') {
                token.spelling += '\'';
                ++pos_;
                continue;
            }
            return token;
        }
    }

    // end starts one past the first character, which skips the sign or the first digit. from_chars
    // reads the sign itself: -9223372036854775808 fits, while 9223372036854775808 is refused as
    // out of range.
    ConditionToken integer() {
        ConditionToken token{TokenKind::integer, {}, 0, pos_};
        std::size_t end = pos_ + 1;
        while (end < text_.size() && isDigit(text_[end])) ++end;
        // "12abc" is not a number followed by a name.
        if (end < text_.size() && isNamePart(text_[end])) refuse("malformed number", pos_);
        const auto [stop, error] = std::from_chars(text_.data() + pos_, text_.data() + end, token.number);
        if (error != std::errc() || stop != text_.data() + end) refuse("number out of range", pos_);
        pos_ = end;
        return token;
    }

    ConditionToken name() {
        ConditionToken token{TokenKind::name, {}, 0, pos_};
        while (pos_ < text_.size() && isNamePart(text_[pos_])) token.spelling += text_[pos_++];
        return token;
    }

    // Two-character operators are tried first, so "<=" is one token and not "<" followed by "=". A
    // lone "!" is refused.
    ConditionToken symbol() {
        static constexpr std::string_view twoCharacter[] = {"!=", "<>", ">=", "<="};
        static constexpr std::string_view oneCharacter = "().=<>";
        ConditionToken token{TokenKind::symbol, {}, 0, pos_};
        for (std::string_view pair : twoCharacter) {
            if (text_.substr(pos_, 2) == pair) {
                token.spelling = pair;
                pos_ += 2;
                return token;
            }
        }
        if (oneCharacter.find(text_[pos_]) == std::string_view::npos) refuse("unexpected character", pos_);
        token.spelling = text_[pos_++];
        return token;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<ConditionToken> tokenizeCondition(std::string_view text) { return Tokenizer(text).run(); }
