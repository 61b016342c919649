#include "client/shell/lists/date_pickers.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLocale>

QDateEdit *makeDatePicker(QWidget *parent, const char *name, dbDateTime stamp) {
    auto *picker = new QDateEdit(QDateTime::fromSecsSinceEpoch(stamp).date(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

dbDateTime stampOfDate(const QDate &date) { return dbDateTime(QDateTime(date, QTime(0, 0)).toSecsSinceEpoch()); }

QString shortDateText(dbDateTime stamp) {
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(stamp).date(), QLocale::ShortFormat);
}
