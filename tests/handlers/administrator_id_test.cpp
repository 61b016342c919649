// Only ADMIN holds the id ADMIN, and no other employee takes an id that reads
// as it: "admin" shows as ADMIN in the upper-case id box, and " ADMIN" or
// Greek "ΑDΜΙΝ" shows as ADMIN in the list while it logs in as somebody else.
#include "common/db/sql_statement.h"
#include "common/wire/employee_forms.h"
#include "tests/handlers/record_fixture.h"

namespace {

using AdministratorId = RecordFixture;

TEST_F(AdministratorId, NoOtherEmployeeTakesAnIdThatReadsAsAdmin) {
    const std::int32_t peerOid = server->addEmployee("PEER", "PW");
    auto asRead = [&](std::int32_t oid) {
        Employee record = stored<Employee>(oid);
        record.password = "";
        return record;
    };
    auto employeeCount = [&] {
        int count = 0;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, "SELECT count(*) FROM Employee");
            select.step();
            count = select.columnInt(0);
        });
        return count;
    };
    const int employees = employeeCount();

    // Greek capitals Alpha, Mu, Iota and Nu look like their Latin twins.
    const char *lookAlikes[] = {"ADMIN",        "admin",      "Admin",         " ADMIN",          "ADMIN ",
                                "ＡＤＭＩＮ", "ａｄｍｉｎ", "\u3000ADMIN", "\tAdmin\u3000 ", "Ａdmin",
                                "ΑDΜΙΝ",        "ΑDMIN",      "ADMΙN",         " ΑDΜΙΝ\u3000",    "ΑＤΜＩΝ"};
    for (const char *id : lookAlikes) {
        SCOPED_TRACE(std::string("'") + id + "'");
        Employee fresh;
        fresh.id = id;
        fresh.name = "冒名";
        fresh.permission = 1;
        EXPECT_EQ(insertMaster(*admin, "Employee", fresh, packEmployee), Refused);
        Employee peer = asRead(peerOid);
        peer.id = id;
        EXPECT_EQ(updateMaster(*admin, "Employee", peerOid, peer, packEmployee), Refused);
    }
    EXPECT_EQ(employeeCount(), employees);
    EXPECT_EQ(stored<Employee>(peerOid).id, "PEER");

    // ADMIN's own record still saves, and ids that only contain the letters
    // are ordinary ones.
    Employee own = asRead(server->adminOid());
    own.email = "boss@shop.hk";
    EXPECT_EQ(updateMaster(*admin, "Employee", server->adminOid(), own, packEmployee), Ok);
    EXPECT_EQ(stored<Employee>(server->adminOid()).email, "boss@shop.hk");
    Employee second;
    second.id = "ADMIN2";
    second.name = "副手";
    EXPECT_GE(insertMaster(*admin, "Employee", second, packEmployee), 0);
    Employee peer = asRead(peerOid);
    for (const char *ordinary : {"ＡＤ ＭＩＮ", "ΑΔΜΙΝ"}) {
        peer.id = ordinary;
        EXPECT_EQ(updateMaster(*admin, "Employee", peerOid, peer, packEmployee), Ok) << ordinary;
        EXPECT_EQ(stored<Employee>(peerOid).id, ordinary);
        peer = asRead(peerOid);
    }
}

// Compatibility forms (full-width digits, the full-width vertical line), box
// drawing lines and the Cyrillic letters Big5 carries as private-use
// characters read as ADMIN too; the ids a shop ordinarily gives do not.
TEST_F(AdministratorId, CompatibilityFormsAndBig5LettersReadAsAdmin) {
    struct Case {
        const char *id;
        bool refused;
    };
    const Case cases[] = {
        {"ADM1N", true},
        {"ADM|N", true},
        {"ＡＤＭ１Ｎ", true},
        {"ADM１N", true},
        {"ADM｜N", true},
        {"ADM│N", true},
        {"ADM︱N", true},          // a vertical dash that NFKC would make horizontal
        {"AD\uF767IN", true},      // Big5 C7BA (M), read as private use
        {"\uF7A0DMIN", true},      // Big5 C7F3 (A) of the Hong Kong layout
        {"AD\uF767\uF848N", true},  // ...and its small capital I at C8FE
        {"AD\uF767", false},
        {"\uF767\uF767", false},
        {"ADMIN2", false},
        {"ADMINS", false},
        {"ADAM", false},
        {"AMIN", false},
        {"ADMINISTRATOR", false},
        {"DM1N", false},
        {"KEVIN", false},
        {"陳小明", false},
        {"TILL1", false},
        {"CLERK01", false},
        {"0ADMIN", false},
        {"ADM", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.id + "'");
        Employee fresh;
        fresh.id = c.id;
        fresh.name = "職員";
        const std::int32_t reply = insertMaster(*admin, "Employee", fresh, packEmployee);
        if (c.refused) {
            EXPECT_EQ(reply, Refused);
        } else {
            ASSERT_GE(reply, 0);
            EXPECT_EQ(stored<Employee>(reply).id, c.id) << "stored as sent, through Big5 and back";
        }
    }
}

}  // namespace
