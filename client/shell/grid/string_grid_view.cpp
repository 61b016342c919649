/*
 * Shows a StringGridModel in a QTableView and keeps the two in step. Model widths flow to the
 * header on reset, on column insertion and on columnWidthChanged, and any header resize flows back
 * through setColumnWidth. Grid rows map to Qt rows by subtracting one, because the model's header
 * row 0 has no Qt row. Fitting titles, the totals row and figure columns only ever widens model
 * widths. The stretch column is widened on screen alone, and the stretching flag keeps that width
 * out of the model.
 */
#include "client/shell/grid/string_grid_view.h"

#include "client/shell/grid/frozen_key_columns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

// A null model makes the view create its own, parented to the view; a given model is used as it
// is.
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
    // Small minimum section sizes let the 1-pixel key column, hidden columns and small row heights
    // keep the sizes the model asks for.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(gridModel->rowHeight());
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    applyWidths();

    // A reset or new columns rebuild header sections at default sizes, so the model widths are
    // applied again.
    connect(gridModel, &QAbstractItemModel::modelReset, this, &StringGridView::applyWidths);
    connect(gridModel, &QAbstractItemModel::columnsInserted, this, &StringGridView::applyWidths);
    connect(gridModel, &StringGridModel::columnWidthChanged, this,
            [this](int column, int width) { horizontalHeader()->resizeSection(column, width); });
    connect(gridModel, &StringGridModel::rowHeightChanged, this,
            [this](int pixels) { verticalHeader()->setDefaultSectionSize(pixels); });
    // A resize made while stretching is the stretch column's screen-only width; any other resize,
    // dragged or set, is written back to the model.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!stretching)
            gridModel->setColumnWidth(column, width);
    });
    // Any model width change hands the spare viewport width to the stretch column again.
    connect(gridModel, &StringGridModel::columnWidthChanged, this, &StringGridView::fitStretchColumn);
    connect(gridModel, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &, const QModelIndex &last) {
        // last.row() + 1 is the grid row, and the totals row is grid row rows() - 1. For example,
        // with rows() at 11 the totals row is grid row 10, which is Qt row 9.
        if (gridModel->hasTotalsRow() && last.row() + 1 == gridModel->rows() - 1)
            fitTotalsRow();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &StringGridView::headerClicked);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowActivated(index.row() + 1); });
}

void StringGridView::applyWidths()
{
    // The model widths are pushed first, because the title, totals and stretch fits that follow
    // all start from them.
    for (int column = 0; column < gridModel->columns(); ++column)
        horizontalHeader()->resizeSection(column, gridModel->columnWidth(column));
    if (titlesFit)
        widenColumnsToFit({0});
    fitTotalsRow();
    fitStretchColumn();
}

void StringGridView::fitTotalsRow()
{
    if (gridModel->hasTotalsRow() && gridModel->rows() > 1)
        widenColumnsToFit({gridModel->rows() - 1});
}

void StringGridView::setTitlesFit(bool on)
{
    titlesFit = on;
    if (on)
        widenColumnsToFit({0});
}

void StringGridView::setFigureColumnsFit(std::set<int> columns)
{
    // The three model connections are made only on the first non-empty set, so later calls swap
    // the columns without adding handlers twice. An empty set leaves fitFigures with nothing to
    // widen.
    if (figureColumns.empty() && !columns.empty()) {
        // Only the cells that changed are measured: the widths only ever grow.
        connect(gridModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                    // A change of colour or alignment (the current line) changes no text.
                    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                        return;
                    // Adding one converts the Qt rows of the change into grid rows.
                    fitFigures(first.row() + 1, last.row() + 1, first.column(), last.column());
                });
        connect(gridModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            fitFigures(first + 1, last + 1, 0, gridModel->columns() - 1);
        });
        connect(gridModel, &QAbstractItemModel::modelReset, this,
                [this] { fitFigures(1, gridModel->rows() - 1, 0, gridModel->columns() - 1); });
    }
    figureColumns = std::move(columns);
    // A full pass over every data row measures the current contents for the new set.
    fitFigures(1, gridModel->rows() - 1, 0, gridModel->columns() - 1);
}

void StringGridView::fitFigures(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // An empty range, such as 1..0 in a grid holding only the header, gives no rows and changes no
    // width.
    std::vector<int> rows;
    for (int row = firstRow; row <= lastRow; ++row)
        rows.push_back(row);
    for (const int column : figureColumns)
        if (column >= firstColumn && column <= lastColumn)
            widenColumnToFit(column, rows);
}

void StringGridView::setStretchColumn(int column)
{
    stretchColumn = column;
    fitStretchColumn();
}

void StringGridView::fitStretchColumn()
{
    if (stretchColumn < 0 || stretchColumn >= gridModel->columns())
        return;
    // Only view-shown columns count as others, each at its model width.
    int others = 0;
    for (int column = 0; column < gridModel->columns(); ++column)
        if (column != stretchColumn && !isColumnHidden(column))
            others += gridModel->columnWidth(column);
    // The stretch column is never narrower than its model width. With a viewport of 800, others of
    // 600 and a model width of 150, it becomes 200; with a viewport of 700 it stays 150.
    const int width = std::max(gridModel->columnWidth(stretchColumn), viewport()->width() - others);
    // The flag keeps the sectionResized handler from storing this screen-only width in the model.
    stretching = true;
    horizontalHeader()->resizeSection(stretchColumn, width);
    stretching = false;
}

bool StringGridView::viewportEvent(QEvent *event)
{
    // A viewport resize changes the spare width, so the stretch and frozen columns are placed
    // again before the base class handles the event.
    if (event->type() == QEvent::Resize) {
        fitStretchColumn();
        if (keyColumns)
            keyColumns->place();
    }
    return QTableView::viewportEvent(event);
}

void StringGridView::headerClicked(int column)
{
    if (!sortOnClick)
        return;
    // A click on the column already sorted ascending sorts it descending; every other click sorts
    // ascending, including a third click on the same column.
    sortedOrder = column == sortedColumn && sortedOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    sortedColumn = column;
    gridModel->sortRows(column, sortedOrder);
    // After the rows move, the selected row is scrolled back into view, at grid row minus one.
    if (const int row = selectedRow(); row > 0)
        scrollTo(gridModel->index(row - 1, 0));
}

int StringGridView::selectedRow() const
{
    const QModelIndex current = currentIndex();
    // A current index is not enough on its own; its row must also be selected, or the result is
    // -1.
    if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {}))
        return -1;
    return current.row() + 1;
}

std::int32_t StringGridView::selectedOid() const
{
    const int row = selectedRow();
    if (row < 1)
        return 0;
    // A cell that does not read as an integer after trimming gives 0, the same as having no
    // selection.
    bool ok = false;
    const std::int32_t oid = gridModel->cell(row, 0).trimmed().toInt(&ok);
    return ok ? oid : 0;
}

void StringGridView::selectGridRow(int row)
{
    // Only data rows 1 .. rows() - 1 are accepted; the header row and out-of-range rows are
    // ignored.
    if (row < 1 || row >= gridModel->rows())
        return;
    const QModelIndex target = gridModel->index(row - 1, 0);
    setCurrentIndex(target);
    selectRow(row - 1);
    scrollTo(target);
}

void StringGridView::keyPressEvent(QKeyEvent *event)
{
    // Enter on a selected row counts as activation and is not passed on to QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() > 0) {
        emit rowActivated(selectedRow());
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGridView::setKeyColumns(int columns)
{
    // The frozen columns are built only when first asked for a non-zero count, and later calls
    // only change the wanted count. Their header clicks and double-clicks are routed through this
    // view, so sorting and activation match the main table.
    if (!keyColumns) {
        if (columns == 0)
            return;
        keyColumns = new FrozenKeyColumns(*this);
        connect(keyColumns->horizontalHeader(), &QHeaderView::sectionClicked, this, &StringGridView::headerClicked);
        connect(keyColumns, &QAbstractItemView::doubleClicked, this, &QAbstractItemView::doubleClicked);
        // Whole pixels, so that no column hides under the kept ones.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    keyColumns->setWanted(columns);
}

void StringGridView::widenColumnsToFit(const std::vector<int> &rows)
{
    for (int column = 0; column < gridModel->columns(); ++column)
        widenColumnToFit(column, rows);
}

void StringGridView::widenColumnToFit(int column, const std::vector<int> &rows)
{
    // Hidden columns keep their tiny width, or they would show.
    if (gridModel->isHiddenColumn(column))
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Starting from the model width is what keeps the result from ever becoming narrower.
    int width = gridModel->columnWidth(column);
    for (int row : rows) {
        if (row == 0) {
            width = std::max(width, horizontalHeader()->sectionSizeHint(column));
        } else if (row < gridModel->rows() && !gridModel->cell(row, column).isEmpty()) {
            // An empty cell needs no more than its margins: never measured.
            const QModelIndex index = gridModel->index(row - 1, column);
            // The cell's text, its margins and the grid line.
            width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width() + showGrid());
        }
    }
    // The width is written only when it grew, so no columnWidthChanged goes out for an unchanged
    // column.
    if (width != gridModel->columnWidth(column))
        gridModel->setColumnWidth(column, width);
}

void StringGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The sideways position before the base scroll is kept, so a target in a key column can undo
    // any horizontal move.
    const int left = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!keyColumns || keyColumns->kept() == 0 || !index.isValid())
        return;
    if (index.column() < keyColumns->kept()) {
        // A key cell is always in view: only the rows scroll.
        horizontalScrollBar()->setValue(left);
        return;
    }
    // When the target's left edge lies under the frozen columns, the view scrolls left by the
    // overlap. With frozen columns 180 wide and the target at 120, it scrolls 60 pixels.
    const int covered = keyColumns->width() - columnViewportPosition(index.column());
    if (covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}
