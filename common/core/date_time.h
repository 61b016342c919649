#pragma once
// Dates travel and are stored as int32 stamps: the seconds since 1970-01-01
// 00:00 UTC of a local date and time; -1 means "not set".
#include <cstdint>
#include <string>
#include <string_view>

using dbDateTime = std::int32_t;

constexpr dbDateTime unsetDate = -1;

// The present time as a stamp.
dbDateTime currentDateTime();

// Sets the time of day of `date` from "HH:MM". False (date unchanged) when the
// third character is not ':', or either part is not two digits of a valid
// hour (00-23) or minute (00-59). An unset date first becomes the present
// time. Seconds become 59 when the minute ends in 9
// ("23:59" -> 23:59:59), else 0.
bool setTimeOfDay(dbDateTime &date, std::string_view text);

// "HH:MM" of the date's local time; "00:00" for an unset (negative) date.
std::string hourMinuteText(dbDateTime date);
