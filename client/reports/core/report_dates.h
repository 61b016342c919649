#pragma once
// Dates of the report windows: stamps are the seconds since 1970 of a local
// date and time; they are shown in the one date format of every window
// (datePattern), with a four-digit year so that a typed date reads back as
// the same day.
#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// datePattern as a QString.
QString shortDateFormat();

// The local day of the stamp in shortDateFormat().
std::string shortDateText(std::int32_t stamp);
QString shortDate(const QDate &date);
// The short date, a blank and "HH:MM".
std::string shortDateMinuteText(std::int32_t stamp);

// The stamps of a day's first and last second (00:00:00, 23:59:59).
std::int32_t dayStartStamp(const QDate &day);
std::int32_t dayEndStamp(const QDate &day);

// A date typed in shortDateFormat(); nothing when the text is no such date.
std::optional<QDate> readShortDate(const QString &text);
