#pragma once
// The date pickers of list windows and the dates of their grids, both in the
// one date format of every window (datePattern, "2026/12/13").
#include "common/core/date_time.h"

#include <QString>

class QDate;
class QDateEdit;
class QWidget;

QDateEdit *makeDatePicker(QWidget *parent, const char *name, dbDateTime stamp);
// 00:00:00 of the date, local time.
dbDateTime stampOfDate(const QDate &date);
QString shortDateText(dbDateTime stamp);
