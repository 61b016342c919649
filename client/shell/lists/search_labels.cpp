/*
 * Finds every label in the panel whose buddy is the given field and gives each of them the
 * caption.
 */
#include "client/shell/lists/search_labels.h"

#include <QLabel>
#include <QString>
#include <QWidget>

void relabelSearchField(QWidget *panel, QWidget *field, const QString &caption) {
    for (QLabel *label : panel->findChildren<QLabel *>())
        if (label->buddy() == field) label->setText(caption);
}
