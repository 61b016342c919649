/*
 * Reads and writes the time of day of stamps through the C library's local time. setTimeOfDay
 * breaks a stamp into local fields, replaces the hour, minute and second, and rebuilds the stamp
 * with mktime. hourMinuteText only breaks the stamp down to print it.
 */
#include "common/core/date_time.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Two ASCII digits, nothing else: from_chars alone would take "-1" or "5".
bool twoDigits(std::string_view text, int &value) {
    if (text.size() != 2 || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])))
        return false;
    // This cannot fail: both characters were just checked to be digits, so the value is 0 to 99.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return true;
}

}  // namespace

dbDateTime currentDateTime() { return static_cast<dbDateTime>(std::time(nullptr)); }

bool setTimeOfDay(dbDateTime &date, std::string_view text) {
    if (text.size() < 3 || text[2] != ':') return false;
    int hour = 0, minute = 0;
    // An hour of 24 or a minute of 60 would silently move to another day.
    if (!twoDigits(text.substr(0, 2), hour) || !twoDigits(text.substr(3), minute) || hour > 23 ||
        minute > 59)
        return false;
    std::time_t when = date < 0 ? std::time(nullptr) : static_cast<std::time_t>(date);
    std::tm local{};
    if (!localtime_r(&when, &local)) return false;
    local.tm_hour = hour;
    local.tm_min = minute;
    // For example, "12:39" gives 12:39:59 and "12:30" gives 12:30:00.
    local.tm_sec = (minute % 10 == 9) ? 59 : 0;
    // -1 lets mktime decide whether daylight saving applies at the new time, rather than keeping
    // the old time's flag.
    local.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&local);
    // mktime gives -1 on failure, and a time past int32's range cannot be stored as a stamp.
    if (stamp < 0 || stamp > std::numeric_limits<dbDateTime>::max()) return false;
    date = static_cast<dbDateTime>(stamp);
    return true;
}

std::string hourMinuteText(dbDateTime date) {
    if (date < 0) return "00:00";
    std::time_t when = date;
    std::tm local{};
    localtime_r(&when, &local);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour % 100, local.tm_min % 100);
    return text;
}
