#pragma once
// The QTableView of a StringGridModel, as list and report windows use it:
// the header row as the fixed top header, the model's column widths and row
// height (the 1-pixel key column included), whole-row selection, a
// `rowActivated` signal on double-click and Enter, and a sort on a header
// click (the model's sortStarting/sortFinished signals come around it).
// A totals row always fits: its columns widen to its texts.
#include "client/shell/grid/string_grid_model.h"

#include <QTableView>

#include <cstdint>
#include <set>
#include <vector>

class FrozenKeyColumns;

class StringGridView : public QTableView {
    Q_OBJECT

public:
    // Shows its own model unless given one (the view does not own a given one).
    explicit StringGridView(QWidget *parent = nullptr, StringGridModel *model = nullptr);

    StringGridModel &grid() const { return *gridModel; }

    // The grid row of the current row (1 or more); -1 when there is none.
    int selectedRow() const;
    // Column 0 of the selected row read as an oid; 0 when no row is selected
    // or the cell holds no number.
    std::int32_t selectedOid() const;
    // Makes a data row current and selected, and scrolls to it.
    void selectGridRow(int row);

    // Header clicks sort (on by default); a second click on the same column
    // reverses the order.
    void setSortOnHeaderClick(bool on) { sortOnClick = on; }

    // The first `columns` columns (code, name) stay in view while the grid
    // scrolls sideways, as far as they leave a third of its width to the
    // others; 0: none.
    void setKeyColumns(int columns);
    // Every shown column at least as wide as its title (off by default).
    void setTitlesFit(bool on);
    // These columns of figures widen to show every figure whole, as cells
    // change (off by default: a large list would measure every row).
    void setFigureColumnsFit(std::set<int> columns);
    // The column (a name) that takes the width the grid has beyond its
    // columns, on screen only: the model keeps its width for paper; -1: none.
    void setStretchColumn(int column);

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // Double-click or Enter on a data row.
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // Widens a shown column to fit its cells of `rows` (grid rows, 0 the
    // header); it never becomes narrower.
    void widenColumnToFit(int column, const std::vector<int> &rows);

private:
    void applyWidths();
    void fitTotalsRow();
    // Widens every shown column to fit the cells of `rows` (grid rows, 0 the
    // header); no column becomes narrower.
    void widenColumnsToFit(const std::vector<int> &rows);
    void fitStretchColumn();
    // Widens the figure columns among [firstColumn, lastColumn] to the grid
    // rows [firstRow, lastRow].
    void fitFigures(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void headerClicked(int column);

    StringGridModel *gridModel;
    FrozenKeyColumns *keyColumns = nullptr;
    bool sortOnClick = true;
    bool titlesFit = false;
    std::set<int> figureColumns;
    int stretchColumn = -1;
    bool stretching = false;  // the stretch column's width is the view's own
    int sortedColumn = -1;
    Qt::SortOrder sortedOrder = Qt::AscendingOrder;
};
