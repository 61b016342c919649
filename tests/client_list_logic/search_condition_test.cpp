/*
 * Tests building the condition text the server reads. quoteConditionValue doubles single quotes.
 * SearchCondition joins its pieces with " and ", a continuation condition starting with "and ".
 * documentCondition turns DocumentFilters into such text, or into nothing when the typed number
 * cannot be read, and splits a number with a branch prefix into every possible prefix and id pair.
 */
#include "client/shell/listlogic/search_condition.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SearchCondition, QuotesAreDoubledInsideValues) {
    // Doubling each quote keeps typed text inside its quotes: the injection-shaped value comes out
    // with every quote doubled, so "or 1=1" stays part of the string.
    const std::pair<const char *, const char *> cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"O'Brien", "O''Brien"},
        {"''", "''''"},
        {"' or 1=1 or name='", "'' or 1=1 or name=''"},
        {"許功蓋", "許功蓋"},  // trail bytes that look like ASCII in Big5 stay apart in UTF-8
    };
    for (const auto &[value, quoted] : cases) EXPECT_EQ(quoteConditionValue(value), quoted) << value;
}

// build applies its add calls to a fresh condition of the given form, and text is the exact string
// expected back.
struct ConditionCase {
    const char *what;
    SearchCondition::Form form;
    std::function<void(SearchCondition &)> build;
    const char *text;
};

// addContains gives field like '%value%' with quotes doubled, addEquals gives field='value',
// addNumber writes the number unquoted, and addFixed adds its text as given. Standalone text
// starts bare, continuation text starts with "and ".
TEST(SearchCondition, PiecesJoinAsTheServerReadsThem) {
    using Form = SearchCondition::Form;
    const ConditionCase cases[] = {
        {"nothing", Form::standalone, [](SearchCondition &) {}, ""},
        {"one like", Form::standalone, [](SearchCondition &c) { c.addContains("id", "A1"); }, "id like '%A1%'"},
        {"category, code and name", Form::standalone,
         [](SearchCondition &c) {
             c.addEquals("category.name", "批發");
             c.addContains("id", "C");
             c.addContains("name", "陳");
         },
         "category.name='批發' and id like '%C%' and name like '%陳%'"},
        {"quote in a name", Form::standalone,
         [](SearchCondition &c) { c.addContains("name", "Mary's"); }, "name like '%Mary''s%'"},
        {"fixed piece after a like", Form::standalone,
         [](SearchCondition &c) {
             c.addContains("id", "X");
             c.addFixed("quantity>0");
         },
         "id like '%X%' and quantity>0"},
        {"document filters", Form::continuation,
         [](SearchCondition &c) {
             c.addNumber("branch", 12);
             c.addNumber("id", 10005);
             c.addContains("supplier.name", "x'y");
             c.addFixed("cancel=false");
         },
         "and branch=12 and id=10005 and supplier.name like '%x''y%' and cancel=false"},
        {"continuation without a first piece", Form::continuation,
         [](SearchCondition &c) { c.addFixed("cancel=true"); }, "and cancel=true"},
    };
    for (const ConditionCase &c : cases) {
        SearchCondition condition(c.form);
        c.build(condition);
        EXPECT_EQ(condition.text(), c.text) << c.what;
        // empty() must agree with the text being empty, including a continuation condition that
        // has no pieces.
        EXPECT_EQ(condition.empty(), std::string(c.text).empty()) << c.what;
    }
}

}  // namespace

#include "client/shell/listlogic/document_condition.h"

namespace {

TEST(DocumentCondition, FiltersInTheirOrderAndTheNumberChecked) {
    // Default filters give only "and cancel=false", and a false fourth value gives cancel=true
    // instead. Number and values are trimmed and blank values dropped. A third name in an entry
    // adds a "!=null" test on that field, but only when its value is not blank. A number that is
    // not all digits gives nullopt. Two names after the flag test the branch against either field.
    const std::pair<DocumentFilters, std::optional<std::string>> cases[] = {
        {{}, "and cancel=false"},
        {{0, "", {}, false}, "and cancel=true"},
        {{12, " 10005 ", {{"supplier.name", "  大昌 "}, {"remark", ""}}, true},
         "and branch=12 and id=10005 and supplier.name like '%大昌%' and cancel=false"},
        {{0, "", {{"remark", "A'B"}}, true}, "and remark like '%A''B%' and cancel=false"},
        {{0, "", {{"customer.name", " 大華 ", "customer"}}, true},
         "and customer!=null and customer.name like '%大華%' and cancel=false"},
        {{0, "", {{"customer.name", " ", "customer"}}, true}, "and cancel=false"},
        {{0, "10005 or 1=1", {}, true}, std::nullopt},
        {{0, "PO10005", {}, true}, std::nullopt},
        {{7, "3", {}, true, {"from", "to"}}, "and (from=7 or to=7) and id=3 and cancel=false"},
    };
    for (const auto &[filters, text] : cases) EXPECT_EQ(documentCondition(filters), text) << filters.number;
}

TEST(DocumentCondition, TakesTheNumberAsTheListShowsItWhereThePrefixIsKnown) {
    // With a prefix field, each cut whose remainder is all digits becomes a candidate, ORed
    // together. A remainder with a leading 0 is skipped unless it is just "0". "旺角10000" thus
    // keeps 旺角|10000 and 旺角1000|0 but not 旺角1|0000. Letters with no digits, or digits before
    // letters, give nullopt, and a quote in the prefix is doubled.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {" 1561 ", "and id=1561 and cancel=false"},
        {"PE1561", "and (branch.po='PE' and id=1561 or branch.po='PE1' and id=561 or branch.po='PE15' and id=61 "
                   "or branch.po='PE156' and id=1) and cancel=false"},
        // A prefix that ends in digits: every cut is a candidate, none before a 0.
        {"P21061", "and (branch.po='P' and id=21061 or branch.po='P2' and id=1061 or branch.po='P210' and id=61 "
                   "or branch.po='P2106' and id=1) and cancel=false"},
        {"P0", "and (branch.po='P' and id=0) and cancel=false"},
        {"旺角10000", "and (branch.po='旺角' and id=10000 or branch.po='旺角1000' and id=0) and cancel=false"},
        {"O'B5", "and (branch.po='O''B' and id=5) and cancel=false"},
        {"PE", std::nullopt},
        {"1561PE", std::nullopt},
    };
    for (const auto &[typed, text] : cases) {
        DocumentFilters filters;
        filters.number = typed;
        filters.prefixField = "branch.po";
        EXPECT_EQ(documentCondition(filters), text) << typed;
    }
}

}  // namespace
