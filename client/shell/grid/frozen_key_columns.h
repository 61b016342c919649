#pragma once
// The key columns (code, name) of a wide grid kept in view while it scrolls
// sideways, as printed pages repeat them: a second view over the same model
// and selection, laid over the left of the grid, showing only those columns
// and scrolling up and down with it. Fewer columns are kept when they would
// leave less than a third of the grid's width to the others.
#include <QTableView>

class StringGridView;

class FrozenKeyColumns : public QTableView {
    Q_OBJECT

public:
    explicit FrozenKeyColumns(StringGridView &grid);

    // How many columns from the left the grid wants kept; 0: none.
    void setWanted(int columns);
    // The columns kept now: the wanted ones that fit.
    int kept() const { return keptColumns; }

    // Places the view again after the grid or a column changed size.
    void place();

private:
    int keptWidth() const;
    void showKeptColumns();

    StringGridView &grid;
    int wantedColumns = 0;
    int keptColumns = 0;
    bool arranging = false;  // sizes set here follow the grid, not lead it
};
