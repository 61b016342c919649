#pragma once
// When the daily work runs: the first tick one second after the next local
// midnight, each later one re-armed from the calendar, so a day of 23 or 25
// hours (a daylight-saving change) still ends at midnight.
#include <chrono>
#include <cstdint>

// The next local 00:00:00 strictly after `now` (seconds since 1970 UTC).
std::int64_t nextLocalMidnight(std::int64_t now);

// The time from `now` to one second past the next local midnight:
// at 23:59:30 it is 31 seconds.
std::chrono::milliseconds untilAfterMidnight(std::int64_t now);
