#include "common/core/date_time.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

bool toNumber(std::string_view digits, int &value) {
    if (digits.empty()) return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

dbDateTime currentDateTime() { return static_cast<dbDateTime>(std::time(nullptr)); }

bool setTimeOfDay(dbDateTime &date, std::string_view text) {
    if (text.size() < 3 || text[2] != ':') return false;
    int hour = 0, minute = 0;
    if (!toNumber(text.substr(0, 2), hour) || !toNumber(text.substr(3), minute)) return false;
    std::time_t when = date < 0 ? std::time(nullptr) : static_cast<std::time_t>(date);
    std::tm local{};
    localtime_r(&when, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = (minute % 10 == 9) ? 59 : 0;
    local.tm_isdst = -1;
    date = static_cast<dbDateTime>(std::mktime(&local));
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
