/*
 * Checks the code that checkInsert gives a record. An empty id becomes the first code of its type,
 * and a given id is kept. A new Supplier gets one more than the largest stored code made only of
 * digits.
 */
#include "temp_database.h"

#include "common/records/record_access.h"
#include "server/rules/master_rules.h"

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

namespace {

class CodeNumbering : public TempDatabaseTest {};

// The code a new record of type T gets when it arrives with `id`.
template <class T>
std::function<std::string(zelboDatabase &)> codeGiven(std::string id) {
    // The id is captured by value, so the returned function can run after codeGiven has returned.
    return [id](zelboDatabase &db) {
        T record;
        record.id = id;
        record.name = "new";
        // Types with a category field get a freshly stored category first, a ProductCategory for
        // Product and a CustomerCategory otherwise, so the insert is not refused for a missing
        // category.
        if constexpr (requires { record.category; }) {
            using Category = std::conditional_t<std::is_same_v<T, Product>, ProductCategory, CustomerCategory>;
            Category category;
            category.name = "any";
            record.category = insertRecord(db, category);
        }
        EXPECT_TRUE(checkInsert(db, record));
        return record.id;
    };
}

}  // namespace

TEST_F(CodeNumbering, EachTypeStartsAtItsFirstCodeAndKeepsAGivenOne) {
    struct Case {
        const char *type;
        std::function<std::string(zelboDatabase &)> insert;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"Product", codeGiven<Product>(""), "1001"},
        {"Supplier", codeGiven<Supplier>(""), "1001"},
        {"Customer", codeGiven<Customer>(""), "1001"},
        {"ProductCategory", codeGiven<ProductCategory>(""), "101"},
        {"CustomerCategory", codeGiven<CustomerCategory>(""), "101"},
        {"Branch", codeGiven<Branch>(""), "101"},
        {"Supplier with a code", codeGiven<Supplier>("X-7"), "X-7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.insert(db), c.code);
    }
}

TEST_F(CodeNumbering, NextCodeIsTheLargestNumericCodePlusOne) {
    struct Case {
        std::vector<std::string> codes;
        std::string next;
    };
    // Traced: "A001" and "12A" are not all digits and are skipped, "0099" counts as 99, and the
    // empty code counts as nothing. Twenty nines give a twenty-one-digit code, which is past any
    // 64-bit integer.
    const std::vector<Case> cases = {
        {{}, "1001"},
        {{"109"}, "110"},
        {{"999", "1000"}, "1001"},
        {{"A001", "5"}, "6"},
        {{"A001"}, "1001"},
        {{"", "12", "7"}, "13"},
        {{"0099", "98"}, "100"},
        {{"12A", "3"}, "4"},
        {{"99999999999999999999"}, "100000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.next);
        // Clears the suppliers stored for the previous case, so each case sees only its own codes.
        db.execute("DELETE FROM Supplier");
        for (const std::string &code : c.codes) {
            Supplier existing;
            existing.id = code;
            insertRecord(db, existing);
        }
        Supplier fresh;
        ASSERT_TRUE(checkInsert(db, fresh));
        EXPECT_EQ(fresh.id, c.next);
    }
}
