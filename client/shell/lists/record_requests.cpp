/*
 * Wraps the single requests the list windows send for a record: deleting a master record,
 * cancelling a document, reading a document's lines, and looking up an employee's name. Both
 * deletions use the Delete request, and the document form also carries the employee who cancels.
 * `listDocumentLines` reads lines of five texts until an empty product text marks the end.
 */
#include "client/shell/lists/record_requests.h"

#include "client/shell/session/session_requests.h"

StatusReply deleteMasterRecord(WWWconnection &connection, const std::string &table, std::int32_t oid) {
    ClientRequest request(Delete, table);
    request.putInt32(oid);
    return replyStatusAndReason(connection, request);
}

StatusReply cancelDocumentRecord(WWWconnection &connection, const std::string &table, std::int32_t oid,
                                 std::int32_t employee) {
    ClientRequest request(Delete, table);
    // The employee follows the oid, in that order.
    request.putInt32(oid).putInt32(employee);
    return replyStatusAndReason(connection, request);
}

std::vector<QStringList> listDocumentLines(WWWconnection &connection, const std::string &table, std::int32_t oid) {
    ClientRequest request(List, table);
    request.putInt32(oid);
    ServerReply reply = exchange(connection, request);
    std::vector<QStringList> lines;
    // Each line is the product text plus four more texts; an empty product text ends the list.
    for (std::string product = reply.getText(); !product.empty(); product = reply.getText()) {
        QStringList line{QString::fromStdString(product)};
        for (int text = 1; text < 5; ++text) line << QString::fromStdString(reply.getText());
        lines.push_back(line);
    }
    reply.finish();
    return lines;
}

std::string employeeName(WWWconnection &connection, std::int32_t oid) {
    const std::optional<Employee> employee = getEmployee(connection, oid);
    // An employee that is not found gives an empty name.
    return employee ? employee->name : std::string();
}
