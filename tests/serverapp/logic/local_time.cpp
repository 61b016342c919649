/*
 * Pins the process to one zone and turns local wall-clock times into stamps through the C library.
 */
#include "tests/serverapp/logic/local_time.h"

#include <cstdlib>
#include <ctime>

// tzset makes the C library read the new TZ at once.
void useBerlinTime() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
}

std::int64_t localStamp(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide whether summer time applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
