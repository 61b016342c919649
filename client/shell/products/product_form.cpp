/*
 * Builds the product dialog on RecordDialog's layout and moves data between a Product record, the
 * branch grid and the widgets. The constructor puts the typed fields on the left and the read-only
 * figures on the right, places the branch grid below to take the spare height, and inserts print,
 * previous and next buttons at the start of the button row. The list fills the dialog with
 * showRecord and setBranchRows. Once fieldsAccepted passes on a save, the list reads it back with
 * getRecord and branchRows. In the grid, only the minimum stock cells can be edited.
 */
#include "client/shell/products/product_form.h"

#include "client/shell/grid/open_editor.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/state/client_state.h"
#include "common/core/amount_bounds.h"
#include "common/core/date_text.h"
#include "common/core/number_text.h"
#include "common/core/quantity_text.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <optional>

namespace {

enum BranchColumn { BranchOid, BranchName, BranchQuantity, BranchBound };

// Makes an edit read-only and greys its background; every figure the dialog only shows is made
// this way.
QLineEdit *readOnly(QLineEdit *edit) {
    edit->setReadOnly(true);
    edit->setStyleSheet("background: #f0f0f0");
    return edit;
}

// The cell can still be selected but not edited; only the minimum stock cells are made without
// this.
QTableWidgetItem *fixedCell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString shortDateTime(dbDateTime stamp) { return QString::fromStdString(dateMinuteText(stamp)); }

// Stocks read as the dialog shows them: whole numbers, "," between thousands.
QString quantityText(std::int32_t quantity) { return QString::fromStdString(formatNumber(quantity, true, -1)); }

// Empty when the cell text does not parse as a quantity; each caller decides what that means.
std::optional<std::int32_t> cellQuantity(const QTableWidget &grid, int row, int column) {
    return parseQuantityText(grid.item(row, column)->text().toStdString());
}

} // namespace

TProductForm::TProductForm(QWidget *owner) : RecordDialog(owner, "貨品表格", "client_help/product.htm") {
    category = new QComboBox(this);
    category->setObjectName("category");
    // The filter lets Enter in this combo move on to the next field (see eventFilter).
    category->installEventFilter(this);
    fields->addRow("類別:", category);
    barcode = addEdit("barcode", "條碼:", true);
    printBarcode = new QCheckBox("入貨時列印條碼", this);
    printBarcode->setObjectName("printBarcode");
    fields->addRow("", printBarcode);
    name = addEdit("name", "名稱:", true);
    description1 = addEdit("description1", "摘要一:");
    description2 = addEdit("description2", "摘要二:");
    purchaseCost = addEdit("purchaseCost", "入貨成本:", true);
    // Starts at 0, so an insert that leaves the cost alone passes the number check.
    purchaseCost->setText("0");
    id = addEdit("id", "編號:", true);
    // What the dialog only shows stands right of what is typed, leaving the
    // height to the branch rows; Tab passes it by (a click still selects).
    auto *shown = new QFormLayout;
    shown->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto addShown = [&](const char *objectName, const QString &label) {
        auto *edit = readOnly(new QLineEdit(this));
        edit->setObjectName(objectName);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setMinimumWidth(170);
        shown->addRow(label, edit);
        return edit;
    };
    lastUpdate = addShown("lastUpdate", "最近更改時間:");
    employee = addShown("employee", "最近更改員工:");
    quantity = addShown("quantity", "總庫存量:");
    averageCost = addShown("averageCost", "平均成本:");
    totalCost = addShown("totalCost", "總成本:");
    // Zero so an insert shows figures rather than blanks; showRecord overwrites them.
    for (QLineEdit *number : {quantity, averageCost, totalCost}) number->setText("0");
    // The fields layout is taken out and put back at the same index, inside a row with the shown
    // figures, so the items after it keep their order.
    const int fieldsAt = body->indexOf(fields);
    body->removeItem(fields);
    auto *columns = new QHBoxLayout;
    columns->addLayout(fields);
    columns->addLayout(shown);
    body->insertLayout(fieldsAt, columns);

    grid = new QTableWidget(0, 4, this);
    grid->setObjectName("grid");
    grid->setHorizontalHeaderLabels({"ID", "名稱", "庫存量", "最低存量"});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(1);
    // The oid column is 1 pixel wide, which the minimum section size of 1 allows; branchRows still
    // reads the oid from it.
    grid->setColumnWidth(BranchOid, 1);
    grid->setColumnWidth(BranchName, 300);
    grid->setColumnWidth(BranchQuantity, 100);
    grid->setColumnWidth(BranchBound, 100);
    // Only the name column stretches, so the quantity columns keep their width.
    grid->horizontalHeader()->setSectionResizeMode(BranchName, QHeaderView::Stretch);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setMinimumHeight(150);
    // Its size hint holds every branch row (fitBranchRows).
    grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Every column shows, 庫存量 and 最低存量 (whose title the note asks to click) included.
    grid->setMinimumWidth(1 + 300 + 100 + 100 + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A press on any column title reaches gridMouseDown, which acts only for the minimum stock
    // column.
    connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, &TProductForm::gridMouseDown);
    const int fieldsEnd = body->indexOf(columns) + 1;
    // The grid, not the space under the fields, takes the height there is.
    if (QLayoutItem *space = body->itemAt(fieldsEnd); space && space->spacerItem()) delete body->takeAt(fieldsEnd);
    // Stretch factor 1 gives the grid the extra height when the dialog grows.
    body->insertWidget(fieldsEnd, grid, 1);
    note = new QLabel("(按 [最低庫存] 標題可以一次更改所有分店的資料.)", this);
    note->setObjectName("note");
    note->setStyleSheet("color: grey");
    body->insertWidget(fieldsEnd + 1, note);

    printAction = makeDialogAction(this, "printAction", "列印 F10", Qt::Key_F10);
    prevAction = makeDialogAction(this, "prevAction", "上行 F3", Qt::Key_F3);
    nextAction = makeDialogAction(this, "nextAction", "下行 F4", Qt::Key_F4);
    connect(printAction, &QAction::triggered, this, &TProductForm::printActionExecute);
    connect(prevAction, &QAction::triggered, this, &TProductForm::prevActionExecute);
    connect(nextAction, &QAction::triggered, this, &TProductForm::nextActionExecute);
    previousButton = makeActionButton(this, "previousButton", prevAction);
    nextButton = makeActionButton(this, "nextButton", nextAction);
    printButton = makeActionButton(this, "printButton", printAction);
    // The buttons are inserted at 0, 1 and 2, so the row begins with previous, next and print,
    // ahead of what it already holds.
    int at = 0;
    for (QPushButton *button : {previousButton, nextButton, printButton}) {
        // Kept from becoming the dialog's default button.
        button->setAutoDefault(false);
        button->setMinimumSize(100, 36);
        buttons->insertWidget(at++, button);
    }
    // These stay hidden until the list shows them for an update with neighbouring rows; their
    // actions check this.
    previousButton->hide();
    nextButton->hide();
}

void TProductForm::getRecord(Product &product) const {
    product.category = category->currentIndex();
    product.id = id->text().toStdString();
    product.barcode = barcode->text().toStdString();
    product.name = name->text().toStdString();
    product.description1 = description1->text().toStdString();
    product.description2 = description2->text().toStdString();
    // Parsed here without a check; fieldsAccepted is where a bad cost is refused.
    product.purchaseCost = float(parseFloatText(purchaseCost->text().toStdString()));
    product.printBarcode = printBarcode->isChecked();
    // Every save is stamped with the current employee and the present time, whatever the record
    // held before.
    product.employee = clientState().currentEmployee.oid;
    product.lastUpdate = dbDateTime(std::time(nullptr));
    // The version kept by showRecord goes back unchanged; the list treats a VersionMismatch reply
    // as a change made by someone else.
    product.version = version;
}

void TProductForm::showRecord(const Product &product) {
    id->setText(QString::fromStdString(product.id));
    barcode->setText(QString::fromStdString(product.barcode));
    name->setText(QString::fromStdString(product.name));
    description1->setText(QString::fromStdString(product.description1));
    description2->setText(QString::fromStdString(product.description2));
    // Saved again as it reads: two decimals only where they are the cost stored.
    purchaseCost->setText(
        QString::fromStdString(storedReal4Text(product.purchaseCost, formatDecimals(product.purchaseCost, -1))));
    printBarcode->setChecked(product.printBarcode);
    averageCost->setText(QString::fromStdString(formatNumber(product.averageCost, true, -1)));
    quantity->setText(quantityText(product.quantity));
    // The total is worked out here: for example, 12 in stock at an average of 2.5 shows 30.
    totalCost->setText(QString::fromStdString(formatNumber(product.quantity * product.averageCost, true, -1)));
    version = product.version;
    // Cleared first, so a record whose employee is not found shows no name left over from an
    // earlier record.
    employee->clear();
    if (const auto changedBy = getEmployee(*connection, product.employee))
        employee->setText(QString::fromStdString(changedBy->name));
    // An unset date shows as empty rather than as a formatted date.
    lastUpdate->setText(product.lastUpdate == unsetDate ? QString() : shortDateTime(product.lastUpdate));
}

void TProductForm::setBranchRows(const std::vector<ProductBranchRow> &rows) {
    // The rows are replaced as a whole, so a second call leaves no old rows behind.
    grid->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const ProductBranchRow &branch = rows[std::size_t(row)];
        grid->setItem(row, BranchOid, fixedCell(QString::number(branch.branch)));
        grid->setItem(row, BranchName, fixedCell(QString::fromStdString(branch.name)));
        grid->setItem(row, BranchQuantity, fixedCell(quantityText(branch.quantity)));
        // The bound cell is the only one that keeps the editable flag.
        auto *bound = new QTableWidgetItem(quantityText(branch.bound));
        grid->setItem(row, BranchBound, bound);
        for (int column : {BranchQuantity, BranchBound})
            grid->item(row, column)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Refitting after the rows change lets the dialog grow when there are many branches.
    fitBranchRows();
}

void TProductForm::fitBranchRows() {
    // The geometry is updated and the layout activated first, so that sizeHint counts the new
    // rows.
    grid->updateGeometry();
    layout()->activate();
    const QScreen *display = screen();
    // Without a screen, the size stays as it is.
    if (!display) return;
    // The title bar is not part of the dialog's own height.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int room = display->availableGeometry().height() - titleBar;
    const QSize wanted = sizeHint();
    // The width never shrinks below the current one. The height is the size hint capped at the
    // room the screen offers, and past that the grid scrolls.
    resize(std::max(width(), wanted.width()), std::min(wanted.height(), room));
}

std::vector<BranchInfo> TProductForm::branchRows() const {
    std::vector<BranchInfo> rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        BranchInfo info;
        // Quantity cells were filled through quantityText, so they parse back; a cell that does
        // not parse counts as 0.
        info.branch = grid->item(row, BranchOid)->text().toInt();
        // Before a save, badBoundRow has refused any bound that does not parse.
        info.quantity = cellQuantity(*grid, row, BranchQuantity).value_or(0);
        info.bound = cellQuantity(*grid, row, BranchBound).value_or(0);
        rows.push_back(info);
    }
    return rows;
}

int TProductForm::badBoundRow() const {
    // Returns the row index plus one, so grid row 0 gives 1 and 0 can mean that no row is bad.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (!cellQuantity(*grid, row, BranchBound))
            return row + 1;
    return 0;
}

bool TProductForm::fieldsAccepted() {
    // A minimum stock still being typed is checked and saved like the others.
    if (!commitOpenEditor(*grid)) return false;
    // Index -1 means no category is chosen, which is how copyCategories leaves it while the list
    // shows all categories.
    if (category->currentIndex() < 0) {
        messageBox("請選擇類別.", this);
        category->setFocus();
        return false;
    }
    // A name of spaces only is refused, because the text is trimmed before the check.
    if (name->text().trimmed().isEmpty()) {
        messageBox("名稱錯誤", this);
        name->setFocus();
        return false;
    }
    double cost = 0;
    if (!tryParseFloatText(purchaseCost->text().toStdString(), cost)) {
        messageBox("入貨成本錯誤.", this);
        purchaseCost->setFocus();
        return false;
    }
    // The cost travels as a 4-byte real: the server judges that value.
    if (!amountFits(float(cost))) {
        messageBox(amountOutOfRangeText, this);
        purchaseCost->setFocus();
        return false;
    }
    // row is one-based, hence the minus one when focusing the cell.
    if (const int row = badBoundRow()) {
        messageBox("最低存量錯誤.", this);
        grid->setCurrentCell(row - 1, BranchBound);
        grid->setFocus();
        return false;
    }
    // Trimming only after every check has passed leaves the fields untouched when a save is
    // refused.
    for (QLineEdit *edit : {id, barcode, name}) edit->setText(edit->text().trimmed());
    return true;
}

void TProductForm::printActionExecute() {
    // An open cell editor is committed first so the printout shows its value; if it cannot be
    // committed, nothing prints.
    if (!commitOpenEditor(*grid)) return;
    TPrintPreviewForm preview(this);
    // Many branches run onto further pages; each names the product.
    preview.document().setRunningHead((windowTitle() + "  " + id->text().trimmed()).trimmed());
    preview.printForm(this, 50, 50);
    preview.exec();
}

void TProductForm::prevActionExecute() {
    // Acts only while the button shows, so F3 does nothing for an insert or at the first row;
    // mrYes tells the list to step back.
    if (!previousButton->isHidden()) done(mrYes);
}

void TProductForm::nextActionExecute() {
    // Likewise only while the button shows; mrNo tells the list to step forward.
    if (!nextButton->isHidden()) done(mrNo);
}

void TProductForm::gridMouseDown(int column) {
    if (column != BranchBound) return;
    // A cell still being typed would otherwise be written over the answer.
    if (!commitOpenEditor(*grid)) return;
    QString answer;
    const QString title = grid->horizontalHeaderItem(BranchBound)->text();
    // The title is read from the header, so the prompt names the column as it is shown; a
    // cancelled box changes nothing.
    if (!inputBox("請輸入所有分行的" + title + ":", answer, this)) return;
    // The answer is written unchecked into every row; a bad answer is caught by badBoundRow when
    // saving.
    for (int row = 0; row < grid->rowCount(); ++row) grid->item(row, BranchBound)->setText(answer);
}

bool TProductForm::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the category box moves on, as in the other fields.
    if (watched == category && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true keeps the key from reaching the combo.
            return true;
        }
    }
    // Every other event goes to RecordDialog's filter.
    return RecordDialog::eventFilter(watched, event);
}
