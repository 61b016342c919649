/*
 * Builds a report request body from the report name and its arguments and exchanges it over the
 * connection. The reply goes to the caller's reader, all inside runRequests, whose result
 * fetchReport returns.
 */
#include "client/reports/windows/report_fetch.h"

#include "client/shell/modules/request_guard.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/request_exchange.h"
#include "client/shell/session/session_errors.h"

bool fetchReport(QWidget *owner, WWWconnection *connection, const ReportRequest &request, const ReplyRead &read) {
    return runRequests(owner, [&] {
        // A null connection throws ConnectionLost, so it takes the same path as a connection that
        // drops mid-request.
        if (!connection) throw ConnectionLost("no connection");
        ClientRequest body(Report, request.name);
        // Arguments go into the body in the request's order: integers as int32 and text with its
        // label.
        for (const ReportArgument &argument : request.arguments) {
            if (const auto *number = std::get_if<std::int32_t>(&argument))
                body.putInt32(*number);
            else
                // The only text that is not plain digits is a branch name.
                body.putText(std::get<std::string>(argument), "分店");
        }
        ServerReply reply = exchange(*connection, body);
        reply.getForm(read);
        reply.finish();
    });
}
