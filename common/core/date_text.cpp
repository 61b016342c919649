/*
 * Writes a stamp as its local calendar date, alone or followed by hourMinuteText's "HH:MM", and
 * gives an empty text for a negative stamp.
 */
#include "common/core/date_text.h"

#include <cstdio>
#include <ctime>

std::string dateText(dbDateTime date) {
    if (date < 0) return {};
    std::time_t when = date;
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    // The modulo keeps each field within its printed width, so the text always fits the 16-byte
    // buffer.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", (local.tm_year + 1900) % 10000, (local.tm_mon + 1) % 100,
                  local.tm_mday % 100);
    return text;
}

std::string dateMinuteText(dbDateTime date) {
    if (date < 0) return {};
    return dateText(date) + " " + hourMinuteText(date);
}
