// An employee whose login code or password is longer than a Login can carry
// could never log in again: such forms are refused with a text.
#include "common/records/login_limits.h"
#include "common/wire/employee_forms.h"
#include "tests/handlers/record_fixture.h"

#include <string>

namespace {

class LoginTextLimits : public RecordFixture {
protected:
    // "密" is two bytes in Big5: the longest texts a Login can carry.
    static std::string widest(int characters) {
        std::string text;
        for (int i = 0; i < characters; ++i) text += "密";
        return text;
    }
    static Employee form(const std::string &id, const std::string &password) {
        Employee employee;
        employee.id = id;
        employee.name = "店員";
        employee.password = password;
        employee.permission = 1;
        return employee;
    }
    std::string refusalText() { return getText(*admin); }
};

TEST_F(LoginTextLimits, LongestIdAndPasswordStillLogIn) {
    const std::string id = widest(maxEmployeeIdLength);
    const std::string password = widest(maxPasswordLength);
    const std::int32_t oid = insertMaster(*admin, "Employee", form(id, password), packEmployee);
    ASSERT_GE(oid, 0);
    auto connection = server->connect();
    EXPECT_EQ(sendLogin(*connection, id, password).status, oid);
}

TEST_F(LoginTextLimits, InsertAndUpdateRefuseTextsTooLongToLogIn) {
    const std::string longPassword(4082, 'A');
    EXPECT_EQ(insertMaster(*admin, "Employee", form("CLERK", widest(maxPasswordLength + 1)), packEmployee),
              Refused);
    EXPECT_EQ(refusalText(), "密碼最多32個字.");
    EXPECT_EQ(insertMaster(*admin, "Employee", form(std::string(maxEmployeeIdLength + 1, 'C'), "PW"), packEmployee),
              Refused);
    EXPECT_EQ(refusalText(), "編號最多32個字.");

    // The administrator's own record: a too long password would lock
    // everybody out of the administrator's rights.
    Employee adminForm = stored<Employee>(server->adminOid());
    adminForm.password = longPassword;
    EXPECT_EQ(updateMaster(*admin, "Employee", server->adminOid(), adminForm, packEmployee), Refused);
    EXPECT_EQ(refusalText(), "密碼最多32個字.");
    auto again = server->connect();
    EXPECT_EQ(sendLogin(*again, "ADMIN", server->adminPassword()).status, server->adminOid());
}

}  // namespace
