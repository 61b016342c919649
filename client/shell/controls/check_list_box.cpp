/*
 * The constructor sets a top-to-bottom flow that re-lays items on resize; setColumns and every
 * resize recompute the grid cell from the viewport width, so items wrap into columns of equal
 * width.
 */
#include "client/shell/controls/check_list_box.h"

#include <QResizeEvent>

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent)
{
    setFlow(QListView::TopToBottom);
    setResizeMode(QListView::Adjust);
}

QListWidgetItem *CheckListBox::addCheckItem(const QString &text, bool checked)
{
    auto *entry = new QListWidgetItem(text, this);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return entry;
}

bool CheckListBox::isChecked(int row) const
{
    const QListWidgetItem *entry = item(row);
    // A row out of range gives a null item, which reads as unchecked.
    return entry && entry->checkState() == Qt::Checked;
}

void CheckListBox::setColumns(int columns)
{
    columnCount = columns;
    fitColumns();
}

void CheckListBox::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    // Runs after the base resize so the viewport width used is the new one.
    fitColumns();
}

void CheckListBox::fitColumns()
{
    // Several columns: items wrap top to bottom into columns of equal width.
    setWrapping(columnCount > 1);
    if (columnCount > 1)
        setGridSize(QSize(viewport()->width() / columnCount, fontMetrics().height() + 4));
    else
        setGridSize(QSize());
}
