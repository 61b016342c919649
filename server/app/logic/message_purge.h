#pragma once
// Staff messages are kept for seven days; the daily tick deletes older ones.
#include "common/core/date_time.h"

class zelboDatabase;

// The same local time of day seven calendar days before `now` (a week that
// holds a daylight-saving change is an hour shorter or longer than
// 7 x 86400 seconds).
dbDateTime messagePurgeLimit(dbDateTime now);

// Deletes every EmpMsg whose transDate is before messagePurgeLimit(now);
// returns how many. The caller holds the exclusive transaction.
int purgeOldMessages(zelboDatabase &database, dbDateTime now);
