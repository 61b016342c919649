#pragma once
// TBarcodeStartForm ("條碼開始列印位置"): picks the cell of a part-used label
// sheet where printing starts. The grid shows the whole sheet, one cell per
// label; clicking a cell (or Enter on it) closes the window with OK.
#include <QDialog>
#include <cstdint>

class QAction;
class QPushButton;
class QTableWidget;

class TBarcodeStartForm : public QDialog {
    Q_OBJECT
public:
    explicit TBarcodeStartForm(QWidget *owner);

    // Rows and columns of the sheet, each cell sized so the grid shows all.
    void setSheet(int columns, int rows);

    QTableWidget *grid;
    QPushButton *cancelButton, *printButton, *helpButton;
    QAction *cancelAction, *printAction, *helpAction;
    std::int32_t firstCellColumn = 0;
    std::int32_t firstCellRow = 0;

public slots:
    void gridSelectCell(int row, int column);
    void cancelActionExecute();
    void printActionExecute();
    void helpActionExecute();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCells();
};
