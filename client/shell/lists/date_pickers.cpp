/*
 * Makes the calendar-popup date pickers of list windows and converts between their dates and
 * server stamps: a picker opens on the stamp's local date, and a picked date maps back to its
 * local midnight.
 */
#include "client/shell/lists/date_pickers.h"

#include "common/core/date_text.h"

#include <QDateEdit>
#include <QDateTime>

QDateEdit *makeDatePicker(QWidget *parent, const char *name, dbDateTime stamp) {
    auto *picker = new QDateEdit(QDateTime::fromSecsSinceEpoch(stamp).date(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(datePattern);
    return picker;
}

dbDateTime stampOfDate(const QDate &date) { return dbDateTime(QDateTime(date, QTime(0, 0)).toSecsSinceEpoch()); }

QString shortDateText(dbDateTime stamp) {
    return QString::fromStdString(dateText(stamp));
}
