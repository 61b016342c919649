#pragma once
// The date ranges list windows start with. A range runs from the first day's
// 00:00:00 to the last day's 23:59:59, local time.
#include "common/core/date_time.h"

struct DateRange {
    dbDateTime from = unsetDate;
    dbDateTime to = unsetDate;
};

// 00:00:00 and 23:59:59 of the local calendar day of `date`.
dbDateTime startOfDay(dbDateTime date);
dbDateTime endOfDay(dbDateTime date);

// Today up to the same calendar day a year earlier (29 February: the 28th).
DateRange lastYear(dbDateTime now);
// Today back to the day `days` days before.
DateRange lastDays(dbDateTime now, int days);
