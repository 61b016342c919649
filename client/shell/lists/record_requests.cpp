#include "client/shell/lists/record_requests.h"

#include "client/shell/session/session_requests.h"

std::int32_t deleteMasterRecord(WWWconnection &connection, const std::string &table, std::int32_t oid) {
    ClientRequest request(Delete, table);
    request.putInt32(oid);
    return exchange(connection, request).getInt32();
}

std::int32_t cancelDocumentRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                  std::int32_t employee) {
    ClientRequest request(Delete, table);
    request.putInt32(oid).putInt32(employee);
    return exchange(connection, request).getInt32();
}

std::string employeeName(WWWconnection &connection, std::int32_t oid) {
    const std::optional<Employee> employee = getEmployee(connection, oid);
    return employee ? employee->name : std::string();
}
