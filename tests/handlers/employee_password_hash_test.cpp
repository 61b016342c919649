// A new employee password is hashed (slow on purpose, 64 MiB, one of a few
// hash slots) only when the insert or update would be stored: a request
// refused anyway must not cost a hash, or a clerk holding only the login
// right could keep the slots busy and slow everybody's login.
#include "common/db/sql_statement.h"
#include "common/wire/employee_forms.h"
#include "server/session/password_hash.h"
#include "tests/handlers/record_fixture.h"

#include <functional>

namespace {

using EmployeePasswordHash = RecordFixture;

TEST_F(EmployeePasswordHash, OnlyAChangeThatIsStoredHashesItsPassword) {
    server->addEmployee("CLERK", "PW", 1);  // the login right alone
    const std::unique_ptr<WWWconnection> clerk = server->login("CLERK", "PW");
    const std::int32_t peerOid = server->addEmployee("PEER", "OLD");
    auto withPassword = [&](std::int32_t oid, const std::function<void(Employee &)> &change) {
        Employee record = stored<Employee>(oid);
        record.password = "NEW";
        change(record);
        return record;
    };
    auto newEmployee = [](const char *id) {
        Employee record;
        record.id = id;
        record.name = "新人";
        record.password = "PW1";
        record.permission = 1;
        return record;
    };
    auto employeeTable = [&] {
        std::string rows;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, "SELECT oid, id, password, version FROM Employee ORDER BY oid");
            while (select.step())
                rows += std::to_string(select.columnInt(0)) + " " + select.columnText(1) + " " + select.columnText(2) +
                        " " + std::to_string(select.columnInt(3)) + "\n";
        });
        return rows;
    };
    auto unchanged = [](Employee &) {};

    const struct {
        const char *what;
        std::int32_t status;
        std::function<std::int32_t()> attempt;
    } refusals[] = {
        {"a clerk without the employee right updates", Refused,
         [&] { return updateMaster(*clerk, "Employee", peerOid, withPassword(peerOid, unchanged), packEmployee); }},
        {"a clerk without the employee right inserts", Refused,
         [&] { return insertMaster(*clerk, "Employee", newEmployee("NEW1"), packEmployee); }},
        {"a stale version", VersionMismatch,
         [&] {
             const auto stale = [](Employee &e) { e.version = static_cast<std::int8_t>(e.version + 1); };
             return updateMaster(*admin, "Employee", peerOid, withPassword(peerOid, stale), packEmployee);
         }},
        {"no such employee", NotFound,
         [&] { return updateMaster(*admin, "Employee", 9999, withPassword(peerOid, unchanged), packEmployee); }},
        {"an id another employee has", Refused,
         [&] {
             const auto taken = [](Employee &e) { e.id = "CLERK"; };
             return updateMaster(*admin, "Employee", peerOid, withPassword(peerOid, taken), packEmployee);
         }},
        {"a new employee with an id taken", Refused,
         [&] { return insertMaster(*admin, "Employee", newEmployee("PEER"), packEmployee); }},
        {"an id that reads as ADMIN", Refused,
         [&] { return insertMaster(*admin, "Employee", newEmployee("admin"), packEmployee); }},
    };
    const std::string before = employeeTable();
    const std::uint64_t hashesBefore = passwordHashesMade();
    for (const auto &refusal : refusals) {
        EXPECT_EQ(refusal.attempt(), refusal.status) << refusal.what;
        EXPECT_EQ(passwordHashesMade(), hashesBefore) << refusal.what << ": nothing may be hashed";
        EXPECT_EQ(employeeTable(), before) << refusal.what << ": nothing may be stored";
    }

    // Allowed changes still hash, and the new passwords log in.
    EXPECT_EQ(updateMaster(*admin, "Employee", peerOid, withPassword(peerOid, unchanged), packEmployee), Ok);
    EXPECT_EQ(passwordHashesMade(), hashesBefore + 1);
    const std::int32_t newOid = insertMaster(*admin, "Employee", newEmployee("NEW2"), packEmployee);
    ASSERT_GE(newOid, 0);
    EXPECT_EQ(passwordHashesMade(), hashesBefore + 2);
    EXPECT_NE(stored<Employee>(newOid).password, "PW1") << "stored as a hash";
    auto connection = server->connect();
    EXPECT_EQ(sendLogin(*connection, "PEER", "NEW").status, peerOid);
    EXPECT_EQ(sendLogin(*connection, "PEER", "OLD").status, Refused);
    EXPECT_EQ(sendLogin(*connection, "NEW2", "PW1").status, newOid);
}

}  // namespace
