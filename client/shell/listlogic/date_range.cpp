/*
 * Splits a timestamp into local calendar fields and rebuilds it with a chosen time of day, so
 * ranges start and end on local day boundaries.
 */
#include "client/shell/listlogic/date_range.h"

#include <ctime>

namespace {

std::tm localDay(dbDateTime date) {
    const std::time_t t = date;
    std::tm day{};
    localtime_r(&t, &day);
    return day;
}

dbDateTime stamp(std::tm day, int hour, int minute, int second) {
    day.tm_hour = hour;
    day.tm_min = minute;
    day.tm_sec = second;
    // A value of -1 lets mktime decide daylight saving for the rebuilt time.
    day.tm_isdst = -1;
    return static_cast<dbDateTime>(std::mktime(&day));
}

}  // namespace

dbDateTime startOfDay(dbDateTime date) { return stamp(localDay(date), 0, 0, 0); }

dbDateTime endOfDay(dbDateTime date) { return stamp(localDay(date), 23, 59, 59); }

DateRange lastYear(dbDateTime now) {
    std::tm day = localDay(now);
    day.tm_year -= 1;
    // 29 February does not exist a year earlier; the 28th keeps mktime from rolling the date into
    // 1 March.
    if (day.tm_mon == 1 && day.tm_mday == 29) day.tm_mday = 28;
    return {stamp(day, 0, 0, 0), endOfDay(now)};
}

DateRange lastDays(dbDateTime now, int days) {
    std::tm day = localDay(now);
    // mktime carries a day below 1 into earlier months, so the 5th minus 30 lands in the previous
    // month.
    day.tm_mday -= days;
    return {stamp(day, 0, 0, 0), endOfDay(now)};
}
