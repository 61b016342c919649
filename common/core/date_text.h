#pragma once
// Every window shows dates one way, whatever the locale: a locale's own short
// formats may hold fields (such as a day period) that widgets print
// literally. "2026/12/13" and "2026/12/13 17:55", local time.
#include "common/core/date_time.h"

#include <string>

inline constexpr const char *datePattern = "yyyy/MM/dd";             // for date widgets
inline constexpr const char *dateMinutePattern = "yyyy/MM/dd HH:mm";  // for date-and-time widgets

// The date of the stamp as datePattern writes it; "" for an unset date.
std::string dateText(dbDateTime date);
// The date, a blank and "HH:MM" (dateMinutePattern); "" for an unset date.
std::string dateMinuteText(dbDateTime date);
