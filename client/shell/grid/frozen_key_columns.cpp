/*
 * Implements the overlay view that keeps a grid's leftmost columns in view. It shares the grid's
 * model and selection model, copies its selection and scroll settings, and mirrors vertical
 * scrolling both ways. place works out how many wanted columns fit, shows just those at the grid's
 * widths and lays the view over the grid's left edge.
 */
#include "client/shell/grid/frozen_key_columns.h"

#include "client/shell/grid/string_grid_view.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int separatorWidth = 2;

}  // namespace

FrozenKeyColumns::FrozenKeyColumns(StringGridView &grid) : QTableView(&grid), grid(grid) {
    setModel(&grid.grid());
    QItemSelectionModel *own = selectionModel();
    // The grid's selection model replaces this view's own, which setSelectionModel does not
    // delete, so the old one is deleted here; a selection made in either view then shows in both.
    setSelectionModel(grid.selectionModel());
    delete own;
    setSelectionBehavior(grid.selectionBehavior());
    setSelectionMode(grid.selectionMode());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    // A line on the right tells the kept columns from those scrolling under them.
    setStyleSheet(QStringLiteral("QTableView { border: none; border-right: %1px solid palette(dark); }")
                      .arg(separatorWidth));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(grid.verticalScrollMode());
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(grid.grid().rowHeight());
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    hide();

    // valueChanged is emitted only on a real change, so this pair of connections settles instead
    // of looping.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid.verticalScrollBar(), &QScrollBar::setValue);
    connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // A key column widened here widens the grid's column (and the model's);
    // hiding or showing columns here is no change of theirs.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // arranging is set while showKeptColumns copies widths from the grid, so those resizes are
        // not sent back to it.
        if (!arranging && column < keptColumns && !isColumnHidden(column))
            this->grid.horizontalHeader()->resizeSection(column, width);
    });
    // A reset or a width change can alter how many columns fit.
    connect(&grid.grid(), &QAbstractItemModel::modelReset, this, &FrozenKeyColumns::place);
    connect(&grid.grid(), &StringGridModel::columnWidthChanged, this, &FrozenKeyColumns::place);
    connect(&grid.grid(), &StringGridModel::rowHeightChanged, this,
            [this](int pixels) { verticalHeader()->setDefaultSectionSize(pixels); });
}

void FrozenKeyColumns::setWanted(int columns) {
    wantedColumns = columns;
    place();
}

int FrozenKeyColumns::keptWidth() const {
    int width = 0;
    for (int column = 0; column < keptColumns; ++column) width += grid.columnWidth(column);
    return width;
}

void FrozenKeyColumns::place() {
    const int room = grid.viewport()->width();
    keptColumns = std::min(wantedColumns, grid.grid().columns());
    while (keptColumns > 0 && keptWidth() * 3 > room * 2) --keptColumns;
    showKeptColumns();
    if (keptColumns == 0) {
        hide();
        return;
    }
    // The view sits inside the grid's frame, as wide as the kept columns plus the separator line
    // and as tall as the header plus the viewport; the header height is matched so that rows line
    // up.
    setGeometry(grid.frameWidth(), grid.frameWidth(), keptWidth() + separatorWidth,
                grid.viewport()->height() + grid.horizontalHeader()->height());
    horizontalHeader()->setFixedHeight(grid.horizontalHeader()->height());
    verticalScrollBar()->setValue(grid.verticalScrollBar()->value());
    show();
    // raise puts the view above the grid's viewport, which it overlaps.
    raise();
}

void FrozenKeyColumns::showKeptColumns() {
    // A column shown again comes back at the size it was hidden with, which
    // is not the grid's.
    const QScopedValueRollback<bool> quiet(arranging, true);
    for (int column = 0; column < grid.grid().columns(); ++column) {
        // Columns past the kept ones are hidden, not removed, since the model is shared.
        setColumnHidden(column, column >= keptColumns);
        if (column < keptColumns) horizontalHeader()->resizeSection(column, grid.columnWidth(column));
    }
}
