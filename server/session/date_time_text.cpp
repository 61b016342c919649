/*
 * Formats a stored date in local time; any negative value counts as unset and gives an empty text.
 */
#include "server/session/date_time_text.h"

#include <ctime>

std::string dateTimeText(dbDateTime date) {
    if (date < 0) return {};
    const std::time_t when = date;
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    // The 19-character result fits the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}
