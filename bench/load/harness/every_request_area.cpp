/*
 * Builds one request table with the session, record, list and report handlers, each registered
 * against the same database object.
 */
#include "bench/load/harness/every_request_area.h"

#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/reports/report_request.h"
#include "server/session/session_handlers.h"

RequestTable everyRequestArea(zelboDatabase &database) {
    RequestTable table;
    registerSessionHandlers(table, database);
    registerRecordHandlers(table, database);
    registerListHandler(table, database);
    registerReportHandler(table, database);
    return table;
}
