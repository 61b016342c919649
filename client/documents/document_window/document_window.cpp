#include "client/documents/document_window/document_window.h"

#include "client/documents/document_window/cancelled_note.h"
#include "client/documents/item_actions/barcode_lookup.h"
#include "client/documents/item_actions/item_entry_actions.h"
#include "client/documents/items/order_lines.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/number_text.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"
#include "common/widgets/upper_case_edit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An action's button that never takes Enter from the barcode box or the grid.
// A click leaves the focus where it was, so that a cell editor stays open for
// the button's own check of what is being typed.
QPushButton *documentButton(QWidget *parent, const char *name, QAction *action) {
    QPushButton *button = makeActionButton(parent, name, action);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

bool isCtrlA(QEvent *event) {
    return event->type() == QEvent::ShortcutOverride &&
           static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_A);
}

} // namespace

DocumentWindow::DocumentWindow(QWidget *owner, const DocumentLayout &layout) : QDialog(owner), layout_(layout) {
    setWindowTitle(layout.caption);
    auto *body = new QVBoxLayout(this);

    header = new QGridLayout();
    header->setHorizontalSpacing(8);
    body->addLayout(header);

    entryRow = new QHBoxLayout();
    barcodeLabel = new QLabel("貨品條碼:", this);
    barcode = new QLineEdit(this);
    barcode->setObjectName("barcode");
    barcode->setMinimumWidth(160);
    keepUpperCase(barcode);
    barcode->installEventFilter(this);
    connect(barcode, &QLineEdit::returnPressed, this, &DocumentWindow::barcodeKeyPress);
    entryRow->addWidget(barcodeLabel);
    entryRow->addWidget(barcode);

    saveAction = makeDialogAction(this, "saveAction", "儲存 F2", Qt::Key_F2);
    cancelAction = makeDialogAction(this, "cancelAction", "取消 Esc", Qt::Key_Escape);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    insertItemAction = makeDialogAction(this, "insertItemAction", "Ctrl+A", QKeyCombination(Qt::ControlModifier, Qt::Key_A).toCombined());
    connect(saveAction, &QAction::triggered, this, &DocumentWindow::saveActionExecute);
    connect(cancelAction, &QAction::triggered, this, &DocumentWindow::cancelActionExecute);
    connect(helpAction, &QAction::triggered, this, &DocumentWindow::helpActionExecute);
    connect(printAction, &QAction::triggered, this, &DocumentWindow::printActionExecute);
    connect(insertItemAction, &QAction::triggered, this, &DocumentWindow::insertItemActionExecute);

    addItemButton = documentButton(this, "addItemButton", insertItemAction);
    entryRow->addWidget(addItemButton);
    cancelledNote = makeCancelledNote(this);
    entryRow->addWidget(cancelledNote);
    entryRow->addStretch(1);
    stockLeft = new QLabel("貨品庫存量:", this);
    stockLeft->setObjectName("stockLeft");
    stockLeft->setStyleSheet("color: grey;");
    entryRow->addWidget(stockLeft);
    body->addLayout(entryRow);

    grid = new LineGrid(this);
    grid->setObjectName("grid");
    LineGridModel &lines = grid->lines();
    QStringList titles;
    for (const LineColumn &column : layout.columns) titles << column.title;
    storedLineColumn_ = int(titles.size());
    lines.setHeader(titles << QString());
    for (int column = 0; column < int(layout.columns.size()); ++column)
        lines.setColumnWidth(column, layout.columns[std::size_t(column)].width);
    lines.setColumnWidth(storedLineColumn_, 0);
    lines.setRows(layout.gridRows);
    lines.setEditableColumns(layout.editable);
    lines.setNumberColumns(layout.numbers);
    lines.setRightAlignedColumns(layout.rightAligned);
    grid->setFigureColumnsFit(layout.rightAligned);
    std::set<int> grey;
    for (int column = 1; column < int(layout.columns.size()); ++column)
        if (!layout.editable.count(column)) grey.insert(column);
    lines.setGreyColumns(grey);
    lines.setLastLeftColumn(layout.printLastLeftColumn);
    body->addWidget(grid, 1);

    removeLine = new QAction("刪除 (&D)", this);
    removeLine->setObjectName("removeLine");
    gridMenu = new QMenu(this);
    gridMenu->addAction(removeLine);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { gridMenu->popup(grid->viewport()->mapToGlobal(at)); });
    connect(removeLine, &QAction::triggered, this, &DocumentWindow::removeLineClick);
    connect(grid, &LineGrid::enterPressed, this, &DocumentWindow::gridKeyDown);
    connect(grid, &LineGrid::rowPressed, this, &DocumentWindow::setCurrentLine);
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid()) gridSelectCell(current.row() + 1, current.column());
            });
    connect(&lines, &LineGridModel::lineEdited, this, [this](int row, int column, const QString &before) {
        if (column == lineCodeColumn && lineProduct(*this, row) != 0) retypedCodes.typed(row, before);
        refreshTotals();
    });
    connect(
        &lines, &LineGridModel::numberRefused, this,
        [this](int, int, const QString &message) { messageBox(message, this); }, Qt::QueuedConnection);
    // The current line's colour is no change of the lines.
    connect(&lines, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles != QList<int>{Qt::BackgroundRole}) linesChanged = true;
            });

    totalsRow = new QHBoxLayout();
    totalsRow->addStretch(1);
    body->addLayout(totalsRow);

    bottomButtons = new QHBoxLayout();
    cancelButton = documentButton(this, "cancelButton", cancelAction);
    printButton = documentButton(this, "printButton", printAction);
    readButton = new QPushButton("載入", this);
    readButton->setObjectName("readButton");
    readButton->setAutoDefault(false);
    connect(readButton, &QPushButton::clicked, this, &DocumentWindow::readButtonClick);
    ImportButton = new QPushButton("匯入", this);
    ImportButton->setObjectName("ImportButton");
    ImportButton->setAutoDefault(false);
    connect(ImportButton, &QPushButton::clicked, this, &DocumentWindow::ImportButtonClick);
    saveButton = documentButton(this, "saveButton", saveAction);
    bottomButtons->addWidget(cancelButton);
    bottomButtons->addStretch(1);
    for (QPushButton *button : {printButton, readButton, ImportButton, saveButton}) bottomButtons->addWidget(button);
    body->addLayout(bottomButtons);
}

void DocumentWindow::addHeaderField(int row, int pair, const QString &label, QWidget *field) {
    auto *caption = new QLabel(label, this);
    caption->setBuddy(field);
    header->addWidget(caption, row, pair * 2, Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(field, row, pair * 2 + 1);
}

QComboBox *DocumentWindow::addBranchBox(const char *name, int row, int pair, const QString &label) {
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setMinimumWidth(140);
    addHeaderField(row, pair, label, box);
    branchBoxes.push_back(box);
    return box;
}

QLabel *DocumentWindow::addTotal(const char *name, const QString &caption) {
    auto *total = new QLabel("0", this);
    total->setObjectName(name);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(90);
    totalsRow->addWidget(new QLabel(caption, this));
    totalsRow->addWidget(total);
    return total;
}

bool DocumentWindow::entryMode() const { return !saveButton->isHidden(); }

void DocumentWindow::showCancelled() {
    saveButton->hide();
    saveAction->setEnabled(false);
    showCancelledNote(*this, *cancelledNote, layout_.caption);
}

int DocumentWindow::rows() const { return grid->lines().rows(); }

QString DocumentWindow::cell(int row, int column) const { return grid->lines().cell(row, column); }

void DocumentWindow::setCell(int row, int column, const QString &text) { grid->lines().setCell(row, column, text); }

int DocumentWindow::appendEmptyRow() {
    const int row = grid->lines().appendRow({});
    grid->scrollToBottomSoon();
    return row;
}

std::vector<DocumentLine> DocumentWindow::savedLines() const {
    return readDocumentLines(*this, layout_.numbers).lines;
}

void DocumentWindow::showLines(const std::vector<QStringList> &lines) {
    LineGridModel &model = grid->lines();
    model.clearRows();
    storedProducts_.clear();
    for (const QStringList &line : lines) {
        QStringList texts = line.mid(0, storedLineColumn_);
        while (texts.size() < storedLineColumn_) texts << QString();
        const int row = model.appendRow(texts << QString::number(storedProducts_.size()));
        storedProducts_.push_back(lineProduct(*this, row));
    }
    if (model.rows() < layout_.gridRows) model.setRows(layout_.gridRows);
    refreshTotals();
    retypedCodes.clear();
    linesChanged = false;
}

std::vector<std::int32_t> DocumentWindow::continuedLines() const {
    std::vector<std::int32_t> continued;
    for (const int row : productRows(*this)) {
        bool known = false;
        const int position = cell(row, storedLineColumn_).toInt(&known);
        const bool same = known && position >= 0 && std::size_t(position) < storedProducts_.size() &&
                          storedProducts_[std::size_t(position)] == lineProduct(*this, row);
        continued.push_back(same ? position : -1);
    }
    return continued;
}

bool DocumentWindow::hasUnsavedLines() const {
    if (!linesChanged) return false;
    for (int row = 1; row < rows(); ++row)
        if (lineProduct(*this, row) != 0 || !cell(row, lineCodeColumn).trimmed().isEmpty()) return true;
    return false;
}

void DocumentWindow::reject() {
    // A value still being typed counts as entered: what follows (a save in
    // doubt, the question about unsaved lines) sees it. A refused text keeps
    // the window open on it.
    if (entryMode() && !grid->finishEditing()) return;
    const Leaving leaving = beforeLeaving ? beforeLeaving() : Leaving::asUsual;
    if (leaving == Leaving::stay) return;
    if (leaving == Leaving::asUsual && entryMode() && hasUnsavedLines() &&
        !yesNoBox(layout_.caption + "還未儲存, 輸入的貨品將會失去.\n離開嗎?", this))
        return;
    QDialog::reject();
}

void DocumentWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) applyMode();
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+A in the barcode box is the new-line key, not "select all".
    if (watched == barcode && isCtrlA(event)) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentWindow::applyMode() {
    const bool entry = entryMode();
    // A stored document shown read-only takes no lines from anywhere.
    for (QWidget *control :
         std::initializer_list<QWidget *>{barcode, barcodeLabel, readButton, ImportButton, addItemButton})
        control->setVisible(entry);
    for (QComboBox *box : branchBoxes)
        if (box->isEnabled()) box->setEnabled(entry);
    grid->lines().setEntryMode(entry);
    grid->selectCell(1, 1);
    setCurrentLine(1);
    modeShown(entry);
    if (entry)
        barcode->setFocus();
    else
        refreshStockLeft();
}

void DocumentWindow::refreshStockLeft() {
    const std::int32_t branch = stockBranch();
    if (stockProduct == 0 || branch == 0 || !connection) return;
    std::optional<ProductSummary> now;
    if (runRequests(this, [&] { now = lookUpTransferProduct(*connection, stockProduct, branch, branch); }) && now)
        stockLeft->setText(stockLeftText(now->quantity));
}

void DocumentWindow::setCurrentLine(int row) {
    currentRow = row;
    grid->lines().setCurrentLine(row);
}

void DocumentWindow::gridSelectCell(int row, int column) {
    if (entryMode() && grid->lines().isEditableColumn(column)) setCurrentLine(row);
}

void DocumentWindow::refreshTotals() {
    try {
        updateTotals();
    } catch (const NumberConversionError &error) {
        messageBox(QString::fromStdString(error.what()), this);
    }
}

void DocumentWindow::gridKeyDown() {
    const int row = grid->currentGridRow();
    const int column = grid->currentGridColumn();
    if (!entryMode() || row < 1 || !grid->lines().isEditableColumn(column)) return;
    if (!entryAllowed(EntrySource::GridEnter)) return;
    int nextRow = row;
    int nextColumn = column;
    const int lastEditable = *layout_.editable.rbegin();
    if (column == 1) {
        enterProductCode(row);
        nextColumn = grid->currentGridColumn();
    } else if (column == lastEditable) {
        nextRow = row + 1 < rows() ? row + 1 : appendEmptyRow();
        nextColumn = 1;
    } else {
        nextColumn = *layout_.editable.upper_bound(column);
    }
    refreshTotals();
    grid->selectCell(nextRow, nextColumn);
    setCurrentLine(nextRow);
    grid->startEditing();
}

bool DocumentWindow::enterProductCode(int row) {
    auto *products = dynamic_cast<TProductListForm *>(clientState().productListForm);
    if (!products) return false;
    const std::optional<QStringList> picked = products->pickByCode(cell(row, lineCodeColumn).trimmed());
    if (!picked || picked->size() < 6) return false;
    const int column = takeProduct(row, *picked);
    retypedCodes.lookedUp(row);
    stockProduct = picked->at(0).toInt();
    stockLeft->setText(stockLeftText(readLineQuantity(picked->at(5)).value_or(0)));
    grid->selectCell(row, column);
    return true;
}

void DocumentWindow::insertItemActionExecute() {
    if (!entryMode() || !grid->finishEditing()) return;
    const int row = firstEmptyLine(*this);
    grid->selectCell(row, lineCodeColumn);
    gridKeyDown();
}

void DocumentWindow::removeLineClick() {
    if (!entryMode() || currentRow < 1 || currentRow >= rows() || lineProduct(*this, currentRow) == 0) return;
    if (!grid->finishEditing()) return;
    if (!yesNoBox("刪除貨品 '" + cell(currentRow, layout_.nameColumn) + "' 嗎?", this)) return;
    removeLineRow(*this, currentRow, grid->lines().columns());
    retypedCodes.rowRemoved(currentRow);
    refreshTotals();
}

void DocumentWindow::afterEntry(ItemLookup &lookup, int lastRow) {
    refreshTotals();
    if (lookup.stockLeft) {
        const QString text = lookup.stockLeft();
        if (!text.isEmpty()) stockLeft->setText(text);
    }
    if (lookup.stockProduct && lookup.stockProduct() != 0) stockProduct = lookup.stockProduct();
    if (lastRow > 0) {
        setCurrentLine(lastRow);
        grid->scrollTo(grid->lines().index(lastRow - 1, 0));
    }
}

bool DocumentWindow::connectedForEntry() {
    // As a save does: an earlier request lost the connection, so log in
    // again without asking before the items are looked up.
    return !connection || reconnectIfLost(this, *connection);
}

void DocumentWindow::barcodeKeyPress() {
    if (!entryMode() || !entryAllowed(EntrySource::Barcode)) return;
    // An empty box only moves on to 儲存; a barcode stays in the box when
    // the server cannot be reached.
    if (!barcode->text().trimmed().isEmpty() && !connectedForEntry()) return;
    ItemLookup lookup = itemLookup();
    const int row = enterBarcodeBox(this, *lookup.sink, barcode, saveButton);
    afterEntry(lookup, row);
}

void DocumentWindow::readButtonClick() {
    if (!entryMode() || !entryAllowed(EntrySource::Reader) || !connectedForEntry()) return;
    ItemLookup lookup = itemLookup();
    const int row = readFromReader(this, *lookup.sink, clientState().workingFolder);
    afterEntry(lookup, row);
}

void DocumentWindow::ImportButtonClick() {
    if (!entryMode() || !entryAllowed(EntrySource::Sheet) || !connectedForEntry()) return;
    ItemLookup lookup = itemLookup();
    const int row = importItemSheet(this, *lookup.sink, clientState().workingFolder);
    afterEntry(lookup, row);
}

void DocumentWindow::importFile(const QString &file) {
    if (!entryMode() || !entryAllowed(EntrySource::Sheet) || !connectedForEntry()) return;
    ItemLookup lookup = itemLookup();
    const int row = importItemSheetFile(this, *lookup.sink, file);
    afterEntry(lookup, row);
}

bool DocumentWindow::numbersReadable() {
    const LineReading reading = readDocumentLines(*this, layout_.numbers);
    if (!reading.bad) return true;
    messageBox(reading.bad->message, this);
    grid->selectCell(reading.bad->row, reading.bad->column);
    setCurrentLine(reading.bad->row);
    grid->startEditing();
    return false;
}

bool DocumentWindow::codesMatchProducts() {
    while (const std::optional<int> row = firstUnmatchedCode(*this, retypedCodes)) {
        const QString code = cell(*row, lineCodeColumn).trimmed();
        grid->selectCell(*row, lineCodeColumn);
        setCurrentLine(*row);
        if (yesNoBox(QString("第 %1 行的貨品編號 '%2' 還未查找.\n現在查找嗎?").arg(*row).arg(code), this)) {
            lookUpKeepingQuantity(*row);
            return false;
        }
        if (!yesNoBox(QString("不儲存第 %1 行, 繼續儲存嗎?").arg(*row), this)) {
            grid->startEditing();
            return false;
        }
        removeLineRow(*this, *row, grid->lines().columns());
        retypedCodes.rowRemoved(*row);
        refreshTotals();
    }
    return true;
}

void DocumentWindow::lookUpKeepingQuantity(int row) {
    const int quantityColumn = layout_.numbers.quantity;
    const QString typed = cell(row, quantityColumn);
    if (enterProductCode(row) && readLineQuantity(typed)) setCell(row, quantityColumn, typed);
    refreshTotals();
    grid->selectCell(row, quantityColumn);
    setCurrentLine(row);
}

void DocumentWindow::saveActionExecute() {
    if (!entryMode() || !grid->finishEditing()) return;
    if (!headerAccepted()) return;
    if (!codesMatchProducts()) return;
    if (productRows(*this).empty()) {
        messageBox("請先輸入貨品.", this);
        return;
    }
    if (!numbersReadable()) return;
    refreshTotals();
    accept();
}

void DocumentWindow::cancelActionExecute() { reject(); }

void DocumentWindow::printActionExecute() {
    if (!grid->finishEditing()) return;
    if (productRows(*this).empty()) {
        messageBox("請先輸入貨品.", this);
        return;
    }
    printPreview(layout_.caption);
}

void DocumentWindow::printPreview(const QString &title) {
    TPrintPreviewForm preview(this);
    preview.lastLeftColumn = layout_.printLastLeftColumn;
    preview.printTitle(QString::fromStdString(clientState().companyName), title, QString());
    preview.document().setRunningHead((title + "  " + documentNumber()).trimmed());
    preview.printForm(this, 30, 120);
    preview.exec();
}

void DocumentWindow::helpActionExecute() {
    openHelpPage(QString::fromStdString(clientState().workingFolder.string()),
                 QString::fromStdString(layout_.helpPage));
}
