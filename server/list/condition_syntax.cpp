/*
 * Recursive-descent parser for the condition grammar. Parser takes the whole token list from
 * tokenizeCondition up front and walks it with a position index; parseCondition picks the
 * standalone or continuation entry by the form. expression, conjunction and operand call each
 * other so that and binds tighter than or, and parentheses recurse into expression with a depth
 * count. One comparison counter for the whole parse caps the work, and every failure throws
 * ConditionError with the offset of the token where parsing stopped.
 */
#include "server/list/condition_syntax.h"

#include "server/list/condition_tokens.h"

#include <algorithm>
#include <cctype>

namespace {

// Compares ASCII letters without case, byte by byte; the cast to unsigned char keeps bytes above
// 127 valid for tolower. Words of different lengths never match.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Keywords can never be field names, because fieldName refuses them.
bool isKeyword(std::string_view word) {
    for (std::string_view keyword : {"and", "or", "like", "null", "true", "false"})
        if (sameWord(word, keyword)) return true;
    return false;
}

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(tokenizeCondition(text)) {}

    // Parses one expression and then demands the end. An empty text leaves the allOf root without
    // children, which translateCondition reads as no restriction.
    ConditionNode standalone() {
        ConditionNode root;
        root.kind = ConditionNode::Kind::allOf;
        if (!atEnd()) root.children.push_back(expression(0));
        expectEnd();
        return root;
    }

    // Each fragment is one operand after "and", so "and a=1 or b=2" fails at "or" with expected
    // "and". An or must be put in parentheses, as in "and (a=1 or b=2)". The root is an allOf of
    // all the fragments.
    ConditionNode continuation() {
        ConditionNode root;
        root.kind = ConditionNode::Kind::allOf;
        while (!atEnd()) {
            if (!takeKeyword("and")) fail("expected \"and\"");
            root.children.push_back(operand(0));
        }
        return root;
    }

private:
    // The token list always ends with an end token and take never moves past it, so peek stays in
    // range however far the parser looks.
    const ConditionToken &peek() const { return tokens_[pos_]; }
    bool atEnd() const { return peek().kind == TokenKind::end; }
    const ConditionToken &take() {
        const ConditionToken &token = tokens_[pos_];
        if (token.kind != TokenKind::end) ++pos_;
        return token;
    }

    // At the end of the text the offset reported is the text's length, which is the end token's
    // offset.
    [[noreturn]] void fail(const std::string &what) const {
        throw ConditionError(what + " at offset " + std::to_string(peek().offset));
    }

    bool takeKeyword(std::string_view keyword) {
        if (peek().kind != TokenKind::name || !sameWord(peek().spelling, keyword)) return false;
        ++pos_;
        return true;
    }

    bool takeSymbol(std::string_view symbol) {
        if (peek().kind != TokenKind::symbol || peek().spelling != symbol) return false;
        ++pos_;
        return true;
    }

    void expectEnd() const {
        if (!atEnd()) fail("unexpected text");
    }

    // A list node is built only when an "or" follows, so a single conjunction comes back
    // unwrapped. "a=1 or b=2 and c=3" gives anyOf(a=1, allOf(b=2, c=3)), because conjunction
    // consumes the and.
    ConditionNode expression(int depth) {
        ConditionNode first = conjunction(depth);
        if (!isKeywordAhead("or")) return first;
        ConditionNode any;
        any.kind = ConditionNode::Kind::anyOf;
        any.children.push_back(std::move(first));
        while (takeKeyword("or")) any.children.push_back(conjunction(depth));
        return any;
    }

    ConditionNode conjunction(int depth) {
        ConditionNode first = operand(depth);
        if (!isKeywordAhead("and")) return first;
        ConditionNode all;
        all.kind = ConditionNode::Kind::allOf;
        all.children.push_back(std::move(first));
        while (takeKeyword("and")) all.children.push_back(operand(depth));
        return all;
    }

    bool isKeywordAhead(std::string_view keyword) const {
        return peek().kind == TokenKind::name && sameWord(peek().spelling, keyword);
    }

    // The outermost "(" opens depth 1, so with maxConditionDepth 16 the sixteenth nested "("
    // fails. Comparisons are counted across the whole text, so the sixty-fifth one fails.
    ConditionNode operand(int depth) {
        if (takeSymbol("(")) {
            if (depth + 1 >= maxConditionDepth) fail("conditions nested too deeply");
            ConditionNode inner = expression(depth + 1);
            if (!takeSymbol(")")) fail("expected \")\"");
            return inner;
        }
        if (++comparisons_ > maxConditionComparisons) fail("too many comparisons");
        ConditionNode node;
        node.comparison.path = path();
        node.comparison.op = comparisonOperator();
        node.comparison.value = value();
        return node;
    }

    // At most one dot is read. In "a.b.c" the ".c" is left behind and then fails as expected a
    // comparison.
    std::vector<std::string> path() {
        std::vector<std::string> names{fieldName()};
        if (takeSymbol(".")) names.push_back(fieldName());
        return names;
    }

    std::string fieldName() {
        if (peek().kind != TokenKind::name || isKeyword(peek().spelling)) fail("expected a field name");
        return take().spelling;
    }

    // The tokenizer already makes ">=" a single token, so the order of this table doesn't matter.
    // like is a name token and is checked first.
    ComparisonOperator comparisonOperator() {
        using Op = ComparisonOperator;
        if (takeKeyword("like")) return Op::like;
        static const std::pair<std::string_view, Op> symbols[] = {
            {"=", Op::equal},         {"!=", Op::notEqual},           {"<>", Op::notEqual},
            {">", Op::greater},       {"<", Op::less},                {">=", Op::greaterOrEqual},
            {"<=", Op::lessOrEqual},
        };
        for (const auto &[spelling, op] : symbols)
            if (takeSymbol(spelling)) return op;
        fail("expected a comparison");
    }

    // Quoted texts, integers and the three keywords are the only values. A bare name is refused,
    // so a condition can't compare one column with another.
    ConditionValue value() {
        if (peek().kind == TokenKind::text) return take().spelling;
        if (peek().kind == TokenKind::integer) return take().number;
        if (takeKeyword("null")) return NullValue{};
        if (takeKeyword("true")) return true;
        if (takeKeyword("false")) return false;
        fail("expected a value");
    }

    std::vector<ConditionToken> tokens_;
    std::size_t pos_ = 0;
    int comparisons_ = 0;
};

}  // namespace

ConditionNode parseCondition(std::string_view text, ConditionForm form) {
    Parser parser(text);
    return form == ConditionForm::standalone ? parser.standalone() : parser.continuation();
}
