/*
 * Small request helpers built on exchange and ServerReply. The list and count helpers read their
 * fields in order and end with finish, so a short or overlong reply becomes ConnectionLost.
 */
#include "client/shell/session/session_requests.h"

#include "client/shell/session/record_get.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/state/client_state.h"
#include "common/protocol/protocol_codes.h"
#include "common/wire/category_forms.h"
#include "common/wire/employee_forms.h"

std::optional<Employee> getEmployee(WWWconnection &connection, std::int32_t oid) {
    // getEmployee and getBranch differ only in the GetFound argument passed to fetchRecord.
    return fetchRecord(connection, "Employee", oid, unpackEmployee, GetFound::unlessRefused);
}

std::optional<Branch> getBranch(WWWconnection &connection, std::int32_t oid) {
    return fetchRecord(connection, "Branch", oid, unpackBranch);
}

std::vector<CodeRow> listCodeRows(WWWconnection &connection, const std::string &table) {
    ServerReply reply = exchange(connection, ClientRequest(List, table));
    // getCount rejects a negative count. A count of 2 then reads six fields: oid, id and name for
    // each row.
    const std::int32_t count = reply.getCount();
    std::vector<CodeRow> rows;
    for (std::int32_t i = 0; i < count; ++i) {
        CodeRow row;
        row.oid = reply.getInt32();
        row.id = reply.getText();
        row.name = reply.getText();
        rows.push_back(std::move(row));
    }
    reply.finish();
    return rows;
}

std::int32_t newMessageCount(WWWconnection &connection, std::int32_t employeeOid) {
    ClientRequest request(Get, "EmpMsgCheck");
    request.putInt32(employeeOid);
    ServerReply reply = exchange(connection, request);
    const std::int32_t count = reply.getCount();
    reply.finish();
    return count;
}

void reloadBranches(WWWconnection &connection, ClientState &state) {
    std::vector<std::int32_t> oids;
    std::vector<std::string> names;
    // The state is assigned only after listCodeRows returns, so a thrown ConnectionLost leaves
    // both vectors as they were. On success the two vectors stay index-aligned.
    for (CodeRow &row : listCodeRows(connection, "Branch")) {
        oids.push_back(row.oid);
        names.push_back(std::move(row.name));
    }
    state.branchOids = std::move(oids);
    state.branchNames = std::move(names);
}
