/*
 * Fills one request table by calling each handler area's registration in turn (sessions, backup,
 * records, list, reports), all on the same database.
 */
#include "server/app/logic/server_handlers.h"

#include "server/backup/download_handlers.h"
#include "server/handlers/record_handlers.h"
#include "server/list/list_handler.h"
#include "server/reports/report_request.h"
#include "server/session/session_handlers.h"

void registerServerHandlers(RequestTable &table, zelboDatabase &database) {
    registerSessionHandlers(table, database);
    registerBackupHandlers(table, database);
    registerRecordHandlers(table, database);
    registerListHandler(table, database);
    registerReportHandler(table, database);
}
