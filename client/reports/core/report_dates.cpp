/*
 * Converts between int32 second stamps and local dates through the system time zone, and formats
 * and parses dates in the shared pattern.
 */
#include "client/reports/core/report_dates.h"

#include "common/core/date_text.h"

#include <QDateTime>
#include <QTimeZone>

QString shortDateFormat() { return QString::fromLatin1(datePattern); }

namespace {

QDateTime localTime(std::int32_t stamp) {
    return QDateTime::fromSecsSinceEpoch(stamp, QTimeZone::systemTimeZone());
}

std::int32_t stampOf(const QDateTime &when) { return static_cast<std::int32_t>(when.toSecsSinceEpoch()); }

}  // namespace

QString shortDate(const QDate &date) { return date.toString(shortDateFormat()); }

std::string shortDateText(std::int32_t stamp) { return shortDate(localTime(stamp).date()).toStdString(); }

std::string shortDateMinuteText(std::int32_t stamp) { return shortDateText(stamp) + " " + hourMinuteText(stamp); }

std::int32_t dayStartStamp(const QDate &day) { return stampOf(day.startOfDay(QTimeZone::systemTimeZone())); }

// The day's last second is taken as one before the next day's start, which stays right on days
// that are not 24 hours long.
std::int32_t dayEndStamp(const QDate &day) { return dayStartStamp(day.addDays(1)) - 1; }

std::optional<QDate> readShortDate(const QString &text) {
    // Surrounding blanks are ignored; a text that does not match the pattern gives an invalid
    // date.
    const QDate date = QDate::fromString(text.trimmed(), shortDateFormat());
    if (!date.isValid()) return std::nullopt;
    return date;
}
