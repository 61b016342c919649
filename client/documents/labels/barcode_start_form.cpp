/*
 * Builds the start-cell picker: a grid with no headers or scroll bars, one numbered cell per
 * label, plus print, cancel and help buttons. setSheet fills and sizes the grid, and every resize
 * sizes the cells again so the whole sheet stays visible. Clicking or activating a cell records
 * its column and row and closes with OK. Print also closes with OK but keeps whatever cell was
 * recorded last, which is 0,0 when none was chosen. Cancel closes with mrCancel.
 */
#include "client/documents/labels/barcode_start_form.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/documents/labels/label_help.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/modal_result.h"

namespace {
// Room the grid keeps free beside its cells.
constexpr int gridRoom = 20;
}

TBarcodeStartForm::TBarcodeStartForm(QWidget *owner) : QDialog(owner) {
    setObjectName("TBarcodeStartForm");
    setWindowTitle("條碼開始列印位置");

    auto *prompt = new QLabel("請選擇開始列印位置", this);
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);

    grid = new QTableWidget(this);
    grid->setObjectName("grid");
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cancelAction = makeDialogAction(this, "cancelAction", "取消 Esc", Qt::Key_Escape);
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    printButton = makeActionButton(this, "printButton", printAction);
    cancelButton = makeActionButton(this, "cancelButton", cancelAction);
    helpButton = makeActionButton(this, "helpButton", helpAction);
    // Help is checked once, here: if the page appears later, the button stays disabled until the
    // window is opened again.
    helpAction->setEnabled(QFileInfo::exists(labelHelpPage()));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {printButton, cancelButton, helpButton}) {
        button->setMinimumSize(100, 34);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);

    connect(grid, &QTableWidget::cellClicked, this, &TBarcodeStartForm::gridSelectCell);
    connect(grid, &QTableWidget::cellActivated, this, &TBarcodeStartForm::gridSelectCell);
    connect(cancelAction, &QAction::triggered, this, &TBarcodeStartForm::cancelActionExecute);
    connect(printAction, &QAction::triggered, this, &TBarcodeStartForm::printActionExecute);
    connect(helpAction, &QAction::triggered, this, &TBarcodeStartForm::helpActionExecute);
    resize(460, 600);
    centreOnScreen(this, owner);
}

void TBarcodeStartForm::setSheet(int columns, int rows) {
    grid->setColumnCount(columns);
    grid->setRowCount(rows);
    // Each cell shows its place in the printing order.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Numbers run row by row: on a 3-column sheet, row 1, column 2 shows 1*3+2+1 = 6.
            auto *item = new QTableWidgetItem(QString::number(r * columns + c + 1));
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
    // No cell starts out selected, so the picked cell comes only from a click or Enter.
    grid->clearSelection();
    fitCells();
}

void TBarcodeStartForm::fitCells() {
    // An empty sheet would divide by zero below.
    if (grid->columnCount() <= 0 || grid->rowCount() <= 0) return;
    // Example: a grid 440 pixels wide with 4 columns gives (440-20)/4 = 105 pixels per column; the
    // minimum of 1 keeps a crowded sheet from reaching zero.
    const int width = std::max(1, (grid->width() - gridRoom) / grid->columnCount());
    const int height = std::max(1, (grid->height() - gridRoom) / grid->rowCount());
    grid->horizontalHeader()->setDefaultSectionSize(width);
    grid->verticalHeader()->setDefaultSectionSize(height);
    // Without a minimum section size of 1, the header's default minimum would stop small cells
    // from shrinking, and a large sheet would no longer fit.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, width);
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, height);
}

void TBarcodeStartForm::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The base class runs first so that the grid already has its new size when the cells are
    // fitted.
    fitCells();
}

void TBarcodeStartForm::gridSelectCell(int row, int column) {
    firstCellColumn = column;
    firstCellRow = row;
    // Closing at once means a single click both picks the start cell and starts printing.
    done(mrOk);
}

void TBarcodeStartForm::cancelActionExecute() { done(mrCancel); }

void TBarcodeStartForm::printActionExecute() { done(mrOk); }

void TBarcodeStartForm::helpActionExecute() { openLabelHelp(); }
