// The search-condition language: every shape the client windows build is
// accepted and becomes SQL with bound values; anything else is refused.
#include "server/list/condition_sql.h"
#include "server/list/condition_tokens.h"
#include "server/list/like_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Accepted {
    const char *table;
    ConditionForm form;
    std::string condition;
    std::string sql;
    std::vector<SqlValue> params;
};

constexpr auto standalone = ConditionForm::standalone;
constexpr auto continuation = ConditionForm::continuation;

std::string follow(const char *target, const char *field, const char *reference) {
    return std::string("(SELECT r.\"") + field + "\" FROM \"" + target + "\" AS r WHERE r.oid = t.\"" + reference +
           "\")";
}

TEST(ConditionTranslation, AcceptsEveryShapeTheClientWindowsBuild) {
    using S = std::string;
    const std::vector<Accepted> cases = {
        {"Supplier", standalone, "", "", {}},
        {"Supplier", standalone, "   ", "", {}},
        {"Supplier", standalone, "id like '%S01%'", "t.\"id\" GLOB ?", {S("*S01*")}},
        {"Supplier", standalone, "id like '%A%' and name like '%B%'", "(t.\"id\" GLOB ? AND t.\"name\" GLOB ?)",
         {S("*A*"), S("*B*")}},
        // A quote typed into a search box arrives doubled.
        {"Supplier", standalone, "name like '%O''Hara%'", "t.\"name\" GLOB ?", {S("*O'Hara*")}},
        // '%' and '_' typed by the user keep their wildcard meaning.
        {"Supplier", standalone, "name like '%50%_%'", "t.\"name\" GLOB ?", {S("*50*?*")}},
        {"Customer", standalone, "category.name='零售' and id like '%C%' and name like '%陳%'",
         "(" + follow("CustomerCategory", "name", "category") + " = ? AND t.\"id\" GLOB ? AND t.\"name\" GLOB ?)",
         {S("零售"), S("*C*"), S("*陳*")}},
        {"Product", standalone, "id like '%A1%' and quantity>0", "(t.\"id\" GLOB ? AND t.\"quantity\" > ?)",
         {S("*A1*"), std::int64_t{0}}},
        {"Product", standalone, "quantity=0", "t.\"quantity\" = ?", {std::int64_t{0}}},
        {"Product", standalone, "category.name='文具' and quantity>0",
         "(" + follow("ProductCategory", "name", "category") + " = ? AND t.\"quantity\" > ?)",
         {S("文具"), std::int64_t{0}}},
        {"Employee", standalone, "branch=12", "t.\"branch\" = ?", {std::int64_t{12}}},
        {"PO", continuation, "and branch=3 and id=17 and supplier.name like '%陳%' and remark like '%X%' and cancel=false",
         "(t.\"branch\" = ? AND t.\"id\" = ? AND " + follow("Supplier", "name", "supplier") +
             " GLOB ? AND t.\"remark\" GLOB ? AND t.\"cancel\" = ?)",
         {std::int64_t{3}, std::int64_t{17}, S("*陳*"), S("*X*"), std::int64_t{0}}},
        {"PO", continuation, " and cancel=true", "t.\"cancel\" = ?", {std::int64_t{1}}},
        // A number typed with its branch prefix.
        {"SO", continuation, "and (branch.so='S2' and id=5 or branch.so='S' and id=25) and cancel=false",
         "(((" + follow("Branch", "so", "branch") + " = ? AND t.\"id\" = ?) OR (" + follow("Branch", "so", "branch") +
             " = ? AND t.\"id\" = ?)) AND t.\"cancel\" = ?)",
         {S("S2"), std::int64_t{5}, S("S"), std::int64_t{25}, std::int64_t{0}}},
        {"SO", continuation, " and customer!=null and customer.name like '%王%' and cancel=false",
         "(t.\"customer\" <> ? AND " + follow("Customer", "name", "customer") + " GLOB ? AND t.\"cancel\" = ?)",
         {std::int64_t{0}, S("*王*"), std::int64_t{0}}},
        {"Shift", continuation, "and (from=5 or to=5) and id=9 and cancel=false",
         "((t.\"from\" = ? OR t.\"to\" = ?) AND t.\"id\" = ? AND t.\"cancel\" = ?)",
         {std::int64_t{5}, std::int64_t{5}, std::int64_t{9}, std::int64_t{0}}},
        {"Stock", continuation, "and branch=2 and product.id like '%P_1%' and cancel=true",
         "(t.\"branch\" = ? AND " + follow("Product", "id", "product") + " GLOB ? AND t.\"cancel\" = ?)",
         {std::int64_t{2}, S("*P?1*"), std::int64_t{1}}},
        {"EmpMsg", continuation, " and message like '%開會%'", "t.\"message\" GLOB ?", {S("*開會*")}},
        // The record's own oid, on the tables whose stored records a client
        // must find again after a lost reply.
        {"PO", continuation, "and branch=3 and oid>41 and oid<=97 and oid!=60",
         "(t.\"branch\" = ? AND t.\"oid\" > ? AND t.\"oid\" <= ? AND t.\"oid\" <> ?)",
         {std::int64_t{3}, std::int64_t{41}, std::int64_t{97}, std::int64_t{60}}},
        {"SO", continuation, "and oid>=5", "t.\"oid\" >= ?", {std::int64_t{5}}},
        {"Shift", continuation, "and (from=5 or to=5) and oid<9",
         "((t.\"from\" = ? OR t.\"to\" = ?) AND t.\"oid\" < ?)",
         {std::int64_t{5}, std::int64_t{5}, std::int64_t{9}}},
        {"Stock", continuation, "and oid=7", "t.\"oid\" = ?", {std::int64_t{7}}},
        {"Supplier", standalone, "(name='a' or id='b') and oid>12",
         "((t.\"name\" = ? OR t.\"id\" = ?) AND t.\"oid\" > ?)", {S("a"), S("b"), std::int64_t{12}}},
        {"Customer", standalone, "name='a' and oid>0", "(t.\"name\" = ? AND t.\"oid\" > ?)",
         {S("a"), std::int64_t{0}}},
        {"Product", standalone, "barcode='471' and oid<=2147483647", "(t.\"barcode\" = ? AND t.\"oid\" <= ?)",
         {S("471"), std::int64_t{2147483647}}},
        // Keywords in any case, a line break between fragments.
        {"PO", continuation, "AND cancel=FALSE\n and branch=1", "(t.\"cancel\" = ? AND t.\"branch\" = ?)",
         {std::int64_t{0}, std::int64_t{1}}},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.condition);
        const SqlQuery query = translateCondition(c.table, c.condition, c.form);
        EXPECT_EQ(query.sql, c.sql);
        EXPECT_EQ(query.params, c.params);
    }
}

TEST(ConditionTranslation, RefusesHostileAndMalformedConditions) {
    struct Refused {
        const char *table;
        ConditionForm form;
        const char *condition;
    };
    const std::vector<Refused> cases = {
        {"Employee", standalone, "password like '%'"},      // not in the whitelist
        {"Employee", standalone, "hdsn=0"},
        {"EmpMsg", continuation, "and from.password like 'a%'"},  // nor behind a reference
        {"Supplier", standalone, "1=1"},                    // no field on the left
        {"Supplier", standalone, "name='a'; DROP TABLE Supplier"},
        {"Supplier", standalone, "name='a"},                // unbalanced quote
        {"Supplier", standalone, "name='a'' "},
        {"Supplier", standalone, "name like '%a%' or"},
        {"Supplier", standalone, "(name='a'"},
        {"Supplier", standalone, "name='a')"},
        {"Supplier", standalone, "name='a' order by id"},
        {"Supplier", standalone, "name='a' -- comment"},
        {"Supplier", standalone, "name = \"a\""},
        {"Supplier", standalone, "Name='a'"},               // names are exact, only keywords ignore case
        {"Supplier", standalone, "supplier.name='a'"},      // a path of another table
        {"Supplier", standalone, "名稱='a'"},               // only ASCII outside quotes
        {"Supplier", standalone, "name=12"},                // wrong kind of value
        {"Supplier", standalone, "name>'a'"},               // no ordering of texts
        {"Supplier", standalone, "and name='a'"},           // master conditions stand alone
        {"Product", standalone, "quantity like '1%'"},
        {"Product", standalone, "quantity=99999999999999999999"},
        {"Product", standalone, "quantity=12abc"},
        {"Product", standalone, "category.oid=1"},
        {"Product", standalone, "category.name.id='x'"},
        {"Product", standalone, "id like name"},
        {"PO", continuation, "cancel=false"},               // a document condition goes on with "and"
        {"PO", continuation, "and cancel=1"},
        {"PO", continuation, "and branch>3"},
        {"PO", continuation, "and branch='3'"},
        {"PO", continuation, "and id=A12"},
        {"PO", continuation, "and supplier.name=null"},
        // A top-level "or" would widen the server's own date range.
        {"PO", continuation, "and cancel=false or cancel=true"},
        {"EmpMsg", continuation, "and message like '%' or to=7"},
        // An oid is compared with a number, and only where it is whitelisted.
        {"PO", continuation, "and oid>'5'"},
        {"PO", continuation, "and oid like '5%'"},
        {"Supplier", standalone, "oid=null"},
        {"Employee", standalone, "oid>1"},
        {"EmpMsg", continuation, "and oid>1"},
        {"Nowhere", standalone, ""},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_THROW(translateCondition(c.table, c.condition, c.form), ConditionError);
    }
}

TEST(ConditionTranslation, BoundsNestingAndLength) {
    std::string deep = "and ";
    for (int i = 0; i < 10000; ++i) deep += "(";
    EXPECT_THROW(translateCondition("PO", deep + "cancel=false", continuation), ConditionError);

    std::string nested = "(((cancel=false)))";
    EXPECT_NO_THROW(translateCondition("PO", "and " + nested, continuation));

    std::string many = "id=1";
    for (int i = 0; i < 1000; ++i) many += " or id=1";
    EXPECT_THROW(translateCondition("PO", "and (" + many + ")", continuation), ConditionError);

    // The tokens are bounded too: a huge body of parentheses is refused as it
    // is read, not after being held whole in memory.
    EXPECT_THROW(tokenizeCondition(std::string(1'000'000, '(')), ConditionError);
    // The deepest and longest condition the limits allow is still read.
    const std::string opening(maxConditionDepth - 1, '('), closing(maxConditionDepth - 1, ')');
    std::string widest;
    for (int i = 0; i < maxConditionComparisons; ++i) widest += " and " + opening + "supplier.name='x'" + closing;
    EXPECT_NO_THROW(translateCondition("PO", widest, continuation));

    const std::string pattern(maxLikePatternLength, '%');
    EXPECT_NO_THROW(translateCondition("Supplier", "name like '" + pattern + "'", standalone));
    EXPECT_THROW(translateCondition("Supplier", "name like '" + pattern + "%'", standalone), ConditionError);
}

TEST(LikePattern, KeepsGlobCharactersLiteral) {
    EXPECT_EQ(likeToGlob("%a_b%"), "*a?b*");
    EXPECT_EQ(likeToGlob("*?[]"), "[*][?][[]]");
    EXPECT_EQ(likeToGlob("貨品"), "貨品");
}

}  // namespace
