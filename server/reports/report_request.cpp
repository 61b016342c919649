#include "server/reports/report_request.h"

#include "common/protocol/protocol_codes.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/request_access.h"
#include "server/core/server_globals.h"
#include "server/reports/report_catalog.h"

#include <string_view>

int runReport(zelboDatabase &database, WWWconnection &connection) {
    if (!receivePacket(connection)) return 0;
    // Report names are plain ASCII, so the Big5 bytes compare as they are.
    const std::string_view name = getString(connection);
    beginTransaction(database, Report);
    const ReportFunction report = findReport(name);
    if (!report) {
        // An empty reply would leave the client waiting for its time-out.
        putInt32(connection, Refused);
        return 1;
    }
    ReportContext context{database, connection};
    report(context);
    return 1;
}

int runReport(WWWconnection &connection) { return runReport(serverDatabase, connection); }

void registerReportHandler(RequestTable &table, zelboDatabase &database) {
    table[Report] = [&database](WWWconnection &connection) { return runReport(database, connection); };
}

void registerReportHandler(RequestTable &table) { registerReportHandler(table, serverDatabase); }
