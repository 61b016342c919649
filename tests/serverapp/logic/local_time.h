#pragma once
// Tests of the calendar rules run in one time zone with daylight saving.
#include <cstdint>

// Sets TZ to Europe/Berlin for the process (clocks go forward on
// 2026-03-29 02:00 and back on 2026-10-25 03:00).
void useBerlinTime();

// The stamp of a local date and time in the current zone.
std::int64_t localStamp(int year, int month, int day, int hour, int minute, int second = 0);
