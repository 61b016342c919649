/*
 * Sends a line to the given sink, or to serverLog when the sink is empty.
 */
#include "server/backup/backup_log.h"

#include "server/session/server_events.h"

void writeBackupLog(const LogSink &sink, const std::string &line) {
    if (sink) sink(line);
    else serverLog(line);
}
