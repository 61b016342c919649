#include "client/shell/grid/string_grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>

StringGridView::StringGridView(QWidget *parent, StringGridModel *model)
    : QTableView(parent), gridModel(model ? model : new StringGridModel(this))
{
    setModel(gridModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights keep 100k-row grids as fast as small ones.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(gridModel->rowHeight());
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    applyWidths();

    connect(gridModel, &QAbstractItemModel::modelReset, this, &StringGridView::applyWidths);
    connect(gridModel, &QAbstractItemModel::columnsInserted, this, &StringGridView::applyWidths);
    connect(gridModel, &StringGridModel::columnWidthChanged, this,
            [this](int column, int width) { horizontalHeader()->resizeSection(column, width); });
    connect(gridModel, &StringGridModel::rowHeightChanged, this,
            [this](int pixels) { verticalHeader()->setDefaultSectionSize(pixels); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { gridModel->setColumnWidth(column, width); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &StringGridView::headerClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row() + 1); });
}

void StringGridView::applyWidths()
{
    for (int column = 0; column < gridModel->columns(); ++column)
        horizontalHeader()->resizeSection(column, gridModel->columnWidth(column));
}

void StringGridView::headerClicked(int column)
{
    if (!sortOnClick)
        return;
    sortedOrder = column == sortedColumn && sortedOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    sortedColumn = column;
    gridModel->sortRows(column, sortedOrder);
    if (const int row = selectedRow(); row > 0)
        scrollTo(gridModel->index(row - 1, 0));
}

int StringGridView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return current.row() + 1;
}

std::int32_t StringGridView::selectedOid() const
{
    const int row = selectedRow();
    if (row < 1)
        return 0;
    bool ok = false;
    const std::int32_t oid = gridModel->cell(row, 0).trimmed().toInt(&ok);
    return ok ? oid : 0;
}

void StringGridView::selectGridRow(int row)
{
    if (row < 1 || row >= gridModel->rows())
        return;
    const QModelIndex target = gridModel->index(row - 1, 0);
    setCurrentIndex(target);
    selectRow(row - 1);
    scrollTo(target);
}

void StringGridView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() > 0) {
        emit rowActivated(selectedRow());
        return;
    }
    QTableView::keyPressEvent(event);
}
