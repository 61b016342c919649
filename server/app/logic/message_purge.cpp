/*
 * Works out the week-old cut-off in local calendar time and deletes the staff messages older than
 * it.
 */
#include "server/app/logic/message_purge.h"

#include "common/records/zelbo_cursor.h"

#include <ctime>

dbDateTime messagePurgeLimit(dbDateTime now) {
    const std::time_t when = now;
    std::tm local{};
    localtime_r(&when, &local);
    // mktime normalises a day that goes below 1 into the previous month, and tm_isdst -1 lets it
    // pick that day's offset.
    local.tm_mday -= 7;
    local.tm_isdst = -1;
    return static_cast<dbDateTime>(std::mktime(&local));
}

int purgeOldMessages(zelboDatabase &database, dbDateTime now) {
    zelboCursor<EmpMsg> messages(database);
    const int count = messages.selectWhere("transDate < ?", {std::int64_t{messagePurgeLimit(now)}});
    messages.removeAllSelected();
    return count;
}
