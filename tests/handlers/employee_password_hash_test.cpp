// A new employee password is hashed (slow on purpose, 64 MiB, one of a few
// hash slots) only when the insert or update would be stored: a request
// refused anyway must not cost a hash, or a clerk holding only the login
// right could keep the slots busy and slow everybody's login.
#include "common/db/sql_statement.h"
#include "common/wire/employee_forms.h"
#include "server/session/password_hash.h"
#include "tests/handlers/record_fixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

using EmployeePasswordHash = RecordFixture;

// Counts the server's hashes, and its hashes waiting for a turn, while it lives.
class HashWatch : public PasswordHashObserver {
public:
    HashWatch() { setPasswordHashObserver(this); }
    ~HashWatch() override { setPasswordHashObserver(nullptr); }
    void hashMade() override { ++made; }
    void waitsForTurn() override { ++waited; }

    std::atomic<std::uint64_t> made{0};
    std::atomic<int> waited{0};
};

// A new employee with the login right, as the employee dialog sends it.
Employee newEmployee(const char *id, const char *password = "PW1") {
    Employee record;
    record.id = id;
    record.name = "新人";
    record.password = password;
    record.permission = 1;
    return record;
}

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
    const HashWatch hashes;
    for (const auto &refusal : refusals) {
        EXPECT_EQ(refusal.attempt(), refusal.status) << refusal.what;
        EXPECT_EQ(hashes.made.load(), 0u) << refusal.what << ": nothing may be hashed";
        EXPECT_EQ(employeeTable(), before) << refusal.what << ": nothing may be stored";
    }

    // Allowed changes still hash, and the new passwords log in.
    EXPECT_EQ(updateMaster(*admin, "Employee", peerOid, withPassword(peerOid, unchanged), packEmployee), Ok);
    EXPECT_EQ(hashes.made.load(), 1u);
    const std::int32_t newOid = insertMaster(*admin, "Employee", newEmployee("NEW2"), packEmployee);
    ASSERT_GE(newOid, 0);
    EXPECT_EQ(hashes.made.load(), 2u);
    EXPECT_NE(stored<Employee>(newOid).password, "PW1") << "stored as a hash";
    auto connection = server->connect();
    EXPECT_EQ(sendLogin(*connection, "PEER", "NEW").status, peerOid);
    EXPECT_EQ(sendLogin(*connection, "PEER", "OLD").status, Refused);
    EXPECT_EQ(sendLogin(*connection, "NEW2", "PW1").status, newOid);
}

}  // namespace

// The check before the hash and the store after it are two turns under the
// lock: whatever another session changes in between (the same employee
// updated or deleted, the id taken), the store checks everything again and
// answers once, as if the other change had come first; the session goes on.
TEST_F(EmployeePasswordHash, AChangeMadeWhileThePasswordIsHashedIsCheckedAgain) {
    const std::unique_ptr<WWWconnection> hashing = server->login();
    auto withPassword = [&](std::int32_t oid, const char *id) {
        Employee record = stored<Employee>(oid);
        record.id = id;
        record.password = "NEW";
        return record;
    };
    auto renamed = [&](std::int32_t oid, const char *id, const char *name) {
        Employee record = stored<Employee>(oid);
        record.id = id;
        record.name = name;
        record.password = "";
        return record;
    };
    auto countOf = [&](const char *id) {
        int count = 0;
        server->withDatabase([&](zelboDatabase &db) {
            SqlStatement select(db, "SELECT count(*) FROM Employee WHERE id = ?");
            select.bind(1, std::string(id));
            select.step();
            count = select.columnInt(0);
        });
        return count;
    };

    const std::int32_t changed = server->addEmployee("CHANGED", "OLD");
    const std::int32_t deleted = server->addEmployee("DELETED", "OLD");
    const std::int32_t renaming = server->addEmployee("RENAMING", "OLD");
    const std::int32_t other = server->addEmployee("OTHER", "OLD");
    const struct {
        const char *what;
        std::function<std::int32_t()> request;  // on `hashing`, with a password
        std::function<void()> meanwhile;        // on `admin`, while it is hashed
        std::int32_t status;
        std::function<void()> expectStored;
    } cases[] = {
        {"the employee updated", [&] { return updateMaster(*hashing, "Employee", changed, withPassword(changed, "CHANGED"), packEmployee); },
         [&] { EXPECT_EQ(updateMaster(*admin, "Employee", changed, renamed(changed, "CHANGED", "改名"), packEmployee), Ok); },
         VersionMismatch,
         [&] {
             EXPECT_EQ(stored<Employee>(changed).name, "改名");
             EXPECT_EQ(sendLogin(*server->connect(), "CHANGED", "OLD").status, changed);
         }},
        {"the employee deleted", [&] { return updateMaster(*hashing, "Employee", deleted, withPassword(deleted, "DELETED"), packEmployee); },
         [&] { EXPECT_EQ(deleteRecord(*admin, "Employee", deleted), Ok); },
         NotFound,
         [&] { EXPECT_EQ(countOf("DELETED"), 0); }},
        {"its new id taken", [&] { return updateMaster(*hashing, "Employee", renaming, withPassword(renaming, "TAKEN"), packEmployee); },
         [&] { EXPECT_EQ(updateMaster(*admin, "Employee", other, renamed(other, "TAKEN", "搶先"), packEmployee), Ok); },
         Refused,
         [&] {
             EXPECT_EQ(countOf("TAKEN"), 1);
             EXPECT_EQ(stored<Employee>(renaming).id, "RENAMING");
         }},
        {"a new employee's id taken", [&] { return insertMaster(*hashing, "Employee", newEmployee("TWIN", "PW1"), packEmployee); },
         [&] { EXPECT_GE(insertMaster(*admin, "Employee", newEmployee("TWIN", ""), packEmployee), 0); },
         Refused,
         [&] {
             EXPECT_EQ(countOf("TWIN"), 1);
             EXPECT_EQ(sendLogin(*server->connect(), "TWIN", "PW1").status, Refused);
         }},
    };
    const HashWatch hashes;
    int nextId = 0;
    for (const auto &one : cases) {
        SCOPED_TRACE(one.what);
        std::vector<std::unique_ptr<PasswordHashTurn>> held;
        for (int i = 0; i < passwordHashTurns(); ++i) held.push_back(std::make_unique<PasswordHashTurn>());
        const int waitedBefore = hashes.waited.load();
        auto answer = std::async(std::launch::async, one.request);
        // Checked once, the request waits for a turn to hash its password.
        while (hashes.waited.load() == waitedBefore) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        one.meanwhile();
        held.clear();
        EXPECT_EQ(answer.get(), one.status);
        one.expectStored();
        // The session answers its next request in step.
        const std::string next = "NEXT" + std::to_string(++nextId);
        EXPECT_GE(insertMaster(*hashing, "Employee", newEmployee(next.c_str(), ""), packEmployee), 0);
    }
}
