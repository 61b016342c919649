#pragma once
// The QTableView of a StringGridModel, as list and report windows use it:
// the header row as the fixed top header, the model's column widths and row
// height (the 1-pixel key column included), whole-row selection, a
// `rowActivated` signal on double-click and Enter, and a sort on a header
// click (the model's sortStarting/sortFinished signals come around it).
#include "client/shell/grid/string_grid_model.h"

#include <QTableView>

#include <cstdint>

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

signals:
    // Double-click or Enter on a data row.
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyWidths();
    void headerClicked(int column);

    StringGridModel *gridModel;
    bool sortOnClick = true;
    int sortedColumn = -1;
    Qt::SortOrder sortedOrder = Qt::AscendingOrder;
};
