/*
 * Formats a date range in the shared short date format, with or without blanks around the two
 * dates.
 */
#include "client/reports/core/print_layout.h"

#include "client/reports/core/report_dates.h"

std::string rangeSubtitle(const QDate &from, const QDate &to) {
    return ("由" + shortDate(from) + "至" + shortDate(to)).toStdString();
}

std::string spacedRangeTitle(const QDate &from, const QDate &to) {
    return ("由 " + shortDate(from) + " 至 " + shortDate(to)).toStdString();
}
