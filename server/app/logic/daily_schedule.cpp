#include "server/app/logic/daily_schedule.h"

#include <ctime>

std::int64_t nextLocalMidnight(std::int64_t now) {
    const std::time_t when = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&when, &local);
    // mktime normalises the day after the last of the month; tm_isdst -1
    // lets it find the offset in force at that midnight.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

std::chrono::milliseconds untilAfterMidnight(std::int64_t now) {
    return std::chrono::seconds(nextLocalMidnight(now) - now) + std::chrono::seconds(1);
}
