#pragma once
// The requests the main window sends after login and on its message poll.
// Each throws ConnectionLost when the connection fails or the reply is short.
#include "common/protocol/www_connection.h"
#include "common/records/master_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One row of List "Branch", "ProductCategory" or "CustomerCategory".
struct CodeRow {
    std::int32_t oid = 0;
    std::string id;
    std::string name;

    bool operator==(const CodeRow &) const = default;
};

// Get "Employee": nothing when refused.
std::optional<Employee> getEmployee(WWWconnection &connection, std::int32_t oid);
// Get "Branch": nothing unless the status is Ok.
std::optional<Branch> getBranch(WWWconnection &connection, std::int32_t oid);
// The rows of List "<table>" in the order of the reply; a negative count is
// a malformed reply (ConnectionLost).
std::vector<CodeRow> listCodeRows(WWWconnection &connection, const std::string &table);
// Get "EmpMsgCheck": how many staff messages are new for the employee.
std::int32_t newMessageCount(WWWconnection &connection, std::int32_t employeeOid);

struct ClientState;
// List "Branch" into the state's `branchOids` and `branchNames`, in the order
// of the reply. A lost reply leaves both as they were.
void reloadBranches(WWWconnection &connection, ClientState &state);
