/*
 * Runs the product list: a paged grid of products searched by category, code, name and stock, with
 * actions to insert, update, delete, print and import. The search boxes feed putListFields, which
 * sends the branch and the condition built by productCondition. pageLoaded records whether the
 * last page load reached pageShown. Insert and update open TProductForm in editLoop and turn the
 * dialog's category index into an oid through categoryOids, which stays parallel to the combo
 * items after "所有". Printing walks every page, and the import reads and checks the sheet whole
 * before storeProductSheet sends anything.
 */
#include "client/shell/products/product_list_form.h"

#include "common/widgets/dialog_layout.h"
#include "client/shell/listlogic/row_navigation.h"
#include "client/shell/modules/module_registry.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/productlogic/product_requests.h"
#include "client/shell/productlogic/product_search.h"
#include "client/shell/products/product_form.h"
#include "client/shell/session/client_request.h"
#include "client/shell/session/session_requests.h"
#include "client/shell/spreadsheet/spreadsheet_error.h"
#include "client/shell/spreadsheet/zelbo_excel.h"
#include "client/shell/state/client_state.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/modal_result.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// A product save as sent: the dialog holds it still while nothing was edited.
struct SentProduct {
    Product product;
    std::vector<BranchInfo> rows;
};

// Grid column indexes, in productColumns order; cells are set and read by these.
enum Column { Oid, Code, Barcode, Name, Cost, Quantity, TotalCost };

// The ID column is 1 pixel wide, so it is present but hardly shows.
const std::vector<GridColumn> productColumns = {
    {"ID", 1}, {"編號", 100}, {"條碼", 110}, {"名稱", 280}, {"平均成本", 80}, {"數量", 60}, {"總成本", 100}};

// Wider pages than this print across the paper.
constexpr int portraitWidth = 701;

QPushButton *panelButton(QWidget *parent, const char *objectName, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setMinimumSize(100, 36);
    return button;
}

} // namespace

TProductListForm::TProductListForm(QWidget *owner)
    : PagedListWindow(owner, "貨品列表", "client_help/product.htm", "Product", productColumns, {"前頁", "後頁"}) {
    maximiseOnScreen(this);
    updateButton->hide();
    rows().setLastLeftColumn(Name);  // costs and quantities right-aligned
    grid->setStretchColumn(Name);       // long names take the room there is

    ImportButton = panelButton(actionPanel, "ImportButton", "匯入");
    printButton = panelButton(actionPanel, "printButton", "列印");
    actionButtons->insertWidget(3, ImportButton);
    actionButtons->insertWidget(4, printButton);
    connect(ImportButton, &QPushButton::clicked, this, &TProductListForm::ImportButtonClick);
    // The import adds products: it takes the same right as 加入.
    ImportButton->setEnabled(insertAction->isEnabled());
    // Later changes to the insert right follow through the enabled signal.
    connect(insertAction, &QAction::enabledChanged, ImportButton, &QPushButton::setEnabled);
    connect(printButton, &QPushButton::clicked, this, &TProductListForm::printButtonClick);

    category = new QComboBox(searchPanel);
    category->setObjectName("category");
    category->setMinimumWidth(120);
    // Item 0 means no category filter; item i+1 stands for categoryOids[i].
    category->addItem("所有");
    addSearchField("類別:", category);
    id = addSearchEdit("id", "貨品編號:", true);
    name = addSearchEdit("name", "貨品名稱:", true);
    display = new QComboBox(searchPanel);
    display->setObjectName("display");
    display->addItems({"所有", "有庫存", "無庫存"});
    addSearchField("顯示:", display);
    // A change in either combo searches at once.
    connect(category, &QComboBox::currentIndexChanged, this, &TProductListForm::searchButtonClick);
    connect(display, &QComboBox::currentIndexChanged, this, &TProductListForm::searchButtonClick);
    onEnter(id, [this] { searchKeyPress(); });
    onEnter(name, [this] { searchKeyPress(); });
}

void TProductListForm::setPickerMode(bool picker) { actionPanel->setHidden(picker); }

void TProductListForm::setBranchParameter(std::int32_t branchOid) {
    // The list restarts only when a different branch is given.
    if (branchOid != branch) restart();
    branch = branchOid;
}

void TProductListForm::setCategories(const std::vector<std::int32_t> &oids, const std::vector<std::string> &names) {
    // Signals are blocked so that clearing and refilling the combo does not fire a search for each
    // item.
    const QSignalBlocker quiet(category);
    category->clear();
    category->addItem("所有");
    for (const std::string &text : names) category->addItem(QString::fromStdString(text));
    // oids must match names in length and order, since item i+1 stands for oids[i].
    categoryOids = oids;
    category->setCurrentIndex(0);
}

void TProductListForm::searchKeyPress() {
    {
        // The category returns to all without a search of its own, so Enter searches just once;
        // productCondition ignores the category anyway when the code or name box holds text.
        const QSignalBlocker quiet(category);
        category->setCurrentIndex(0);
    }
    searchButtonClick();
}

bool TProductListForm::putListFields(ClientRequest &request) {
    // Row 0 is the title row; the cost column's title depends on whether a single branch is shown.
    rows().setCell(0, Cost, branch > 0 ? "平均成本" : "入貨價");
    ProductSearch search;
    search.code = id->text().toStdString();
    search.name = name->text().toStdString();
    if (category->currentIndex() > 0) search.category = category->currentText().toStdString();
    // Combo items 0, 1 and 2 match Stock any, inStock and noStock; max guards against index -1.
    search.stock = ProductSearch::Stock(std::max(0, display->currentIndex()));
    // The branch goes first, then the condition text.
    request.putInt32(branch);
    request.putText(productCondition(search), "尋找");
    return true;
}

void TProductListForm::loadPage(std::int32_t start) {
    // pageLoaded becomes true only through pageShown, so it tells whether the base load reached a
    // page.
    pageLoaded = false;
    PagedListWindow::loadPage(start);
    if (pageLoaded) return;
    // A failed load shows no rows and zero counters rather than the previous page.
    showRows({});
    pageArrived(0, 0, 0);
    showCounters();
}

void TProductListForm::pageShown() {
    pageLoaded = true;
    // With both paging buttons disabled, the whole result fits on one page, and the code and name
    // boxes are cleared.
    if (!previousButton->isEnabled() && !nextButton->isEnabled()) {
        id->clear();
        name->clear();
    }
    if (isVisible()) grid->setFocus();
}

void TProductListForm::showEvent(QShowEvent *event) {
    PagedListWindow::showEvent(event);
    grid->setFocus();
}

std::optional<QStringList> TProductListForm::pickByCode(const QString &code) {
    id->setText(code);
    searchButtonClick();
    if (!pageLoaded) return std::nullopt;
    // Two rows means the title row and one product, so a single match is returned without showing
    // the list.
    if (total() == 1 && rows().rows() == 2) return rows().row(1);
    // Otherwise the list is shown modally for picking. Row 0 is the title row, so it gives
    // nothing, and so does having no selection.
    if (exec() != mrOk) return std::nullopt;
    const int row = topSelectedRow();
    if (row <= 0) return std::nullopt;
    return rows().row(row);
}

bool TProductListForm::insertForDocument() {
    if (!insertAction->isEnabled()) return false;
    // The action panel is shown for the insert and hidden again afterwards for picking.
    setPickerMode(false);
    insertActionExecute();
    setPickerMode(true);
    return true;
}

void TProductListForm::copyCategories(TProductForm &dialog) const {
    // Item 0 is skipped, so the dialog's index is the list's index minus one, and -1 when the list
    // shows all.
    for (int item = 1; item < category->count(); ++item) dialog.category->addItem(category->itemText(item));
    dialog.category->setCurrentIndex(category->currentIndex() - 1);
}

void TProductListForm::selectCategory(TProductForm &dialog, std::int32_t oid) const {
    const auto found = std::find(categoryOids.begin(), categoryOids.end(), oid);
    // The dialog's index equals the position in categoryOids; an unknown oid leaves no selection.
    dialog.category->setCurrentIndex(found == categoryOids.end() ? -1 : int(found - categoryOids.begin()));
}

QString TProductListForm::insertRefusalText(const ChangeReply &reply, const std::string &barcode) {
    if (!reply.refusal.empty()) return QString::fromStdString(reply.refusal);
    // The server gives no reason for its product rules: a barcode is named
    // only when it is found stored.
    return barcodeStored(*connection, barcode) ? QStringLiteral("無法加入, 條碼不可以相同.") : QStringLiteral("無法加入.");
}

Product TProductListForm::dialogRecord(const TProductForm &dialog) const {
    Product product;
    dialog.getRecord(product);
    const int item = product.category;
    // An index outside categoryOids, such as -1, becomes oid 0.
    product.category = item >= 0 && item < int(categoryOids.size()) ? categoryOids[std::size_t(item)] : 0;
    return product;
}

void TProductListForm::insertRecord() {
    // With no categories the dialog could not be saved, so it is not opened.
    if (categoryOids.empty()) {
        messageBox("請先按 [進階設定] 鈕設定貨品類別.", this);
        return;
    }
    TProductForm dialog(this);
    dialog.connection = connection;
    copyCategories(dialog);
    std::vector<CodeRow> branches;
    // The branch list is read fresh for each insert; if the request fails, nothing opens.
    if (!requests([&] { branches = listCodeRows(*connection, "Branch"); })) return;
    std::vector<ProductBranchRow> branchRows;
    // A new product starts with zero stock and a zero minimum at every branch.
    for (const CodeRow &row : branches) branchRows.push_back({row.oid, row.name, 0, 0});
    dialog.setBranchRows(branchRows);
    const auto fromDialog = [&] {
        Product product = dialogRecord(dialog);
        // Zero in both the sent copy and every later comparison, so these two fields never differ.
        product.quantity = 0;
        product.averageCost = 0;
        return product;
    };
    SentProduct sent;
    RecordCheck check;
    // Tells editLoop whether the dialog still holds exactly what was last sent, branch rows
    // included.
    check.dialogAsSent = [&] { return sameEntry(fromDialog(), sent.product) && dialog.branchRows() == sent.rows; };
    // Whatever oid check.found is given, the list is simply refreshed.
    check.found = [this](std::int32_t) { refreshList(); };
    editLoop(
        dialog,
        [&] {
            // A new product counts as stored only with an oid of its own.
            sent = {fromDialog(), dialog.branchRows()};
            const ChangeReply reply = insertProduct(*connection, sent.product, sent.rows);
            // Any status of 0 or more counts as success and refreshes the list; a negative status
            // shows the reason and returns false.
            if (reply.status >= 0) {
                refreshList();
                return true;
            }
            messageBox(insertRefusalText(reply, sent.product.barcode), this);
            return false;
        },
        check);
}

int TProductListForm::editRow(int row) {
    TProductForm dialog(this);
    dialog.connection = connection;
    copyCategories(dialog);
    std::optional<ProductWithBranches> read;
    // When the product cannot be read, editRow returns mrCancel.
    if (!readWhole(
            [&] {
                read = getProduct(*connection, rowOid(row));
                // showRecord runs inside the read because it also sends Get "Employee".
                if (read) dialog.showRecord(read->product);
                return read.has_value();
            },
            "不能更改."))
        return mrCancel;
    selectCategory(dialog, read->product.category);
    std::vector<ProductBranchRow> branchRows;
    for (std::size_t i = 0; i < read->product.branchInfos.size(); ++i) {
        const BranchInfo &info = read->product.branchInfos[i];
        // branchNames is parallel to branchInfos, as getProduct reads them.
        branchRows.push_back({info.branch, read->branchNames[i], info.quantity, info.bound});
    }
    dialog.setBranchRows(branchRows);
    // Previous and next show only where hasPreviousRow and hasNextRow allow; the list's paging
    // buttons are passed in for rows on other pages.
    dialog.previousButton->setVisible(hasPreviousRow(row, previousButton->isEnabled()));
    dialog.nextButton->setVisible(hasNextRow(row, rows().rows(), nextButton->isEnabled()));
    // Without the update right, the dialog can be browsed but not saved.
    dialog.saveAction->setEnabled(updateAction->isEnabled());

    const auto showStored = [&] {
        // A refresh while the dialog was open may have moved the row.
        const int shown = rows().findOid(read->product.oid);
        // A row that is no longer shown is left as it is.
        if (shown <= 0) return;
        rows().setCell(shown, Code, dialog.id->text());
        rows().setCell(shown, Barcode, dialog.barcode->text());
        rows().setCell(shown, Name, dialog.name->text());
        rows().setCell(shown, Cost, dialog.purchaseCost->text());
    };
    const auto fromDialog = [&] {
        Product product = dialogRecord(dialog);
        // Stock and average cost are carried over from the read, since the dialog does not edit
        // them.
        product.quantity = read->product.quantity;
        product.averageCost = read->product.averageCost;
        return product;
    };
    SentProduct sent;
    RecordCheck check;
    check.dialogAsSent = [&] { return sameEntry(fromDialog(), sent.product) && dialog.branchRows() == sent.rows; };
    // The row shows what is stored, not what was edited after the save in doubt.
    check.found = [this](std::int32_t) { refreshList(); };
    return editLoop(
        dialog,
        [&] {
            sent = {fromDialog(), dialog.branchRows()};
            const ChangeReply reply = updateProduct(*connection, read->product.oid, sent.product, sent.rows);
            const std::int32_t status = reply.status;
            // A version mismatch is reported and answered true, like a success; any other refusal
            // returns false after its message.
            if (status == VersionMismatch) {
                messageBox("這記錄已有其他使用者更改了, 不能更改.", this);
                return true;
            }
            if (status == Ok) {
                // On success only the edited cells of the shown row change, and the list is not
                // reloaded.
                showStored();
                return true;
            }
            messageBox(reply.refusal.empty() ? QStringLiteral("不能更改.") : QString::fromStdString(reply.refusal),
                       this);
            return false;
        },
        check);
}

void TProductListForm::updateRecord(int row) {
    // 上行 and 下行 step through the rows, across pages, one dialog at a time.
    for (;;) {
        const int result = editRow(row);
        // Any result other than previous or next ends the stepping.
        if (result != mrYes && result != mrNo) return;
        const RowMove move = result == mrYes ? previousRow(row) : nextRow(row, rows().rows());
        if (move.page != RowMove::Page::same) {
            // Crossing a page loads it through the paging buttons; a failed load ends the loop.
            move.page == RowMove::Page::previous ? previousButtonClick() : nextButtonClick();
            if (!pageLoaded) return;
        }
        // move.row 0 means the last row of the newly loaded page: stepping back from row 1 lands
        // on the previous page's last row.
        row = move.row > 0 ? move.row : rows().rows() - 1;
        // Stops when the target is the title row or lies beyond the rows shown, as on an empty
        // page.
        if (row <= 0 || row >= rows().rows()) return;
        selectOnly(row);
    }
}

void TProductListForm::deleteRecords(const std::vector<int> &selected) {
    DeleteTexts texts;
    // Questions and refusals name each row by its barcode cell.
    texts.question = [this](int row) { return "刪除資料編號 '" + cellText(row, Barcode) + "' 嗎?"; };
    texts.manyQuestion = [](int count) { return QString("刪除 %1 個資料嗎?").arg(count); };
    texts.refusal = [this](int row) { return "無法刪除編號 '" + cellText(row, Barcode) + "'"; };
    deleteFlow(selected, "Product", texts);
}

void TProductListForm::printButtonClick() {
    // Searching again starts from the first page, so the printout covers every page from there on.
    searchButtonClick();
    if (!pageLoaded) return;
    // Without a row there is no page size to count pages with.
    if (total() <= 0 || rowsPerPage <= 0) {
        messageBox("No record.", this);
        return;
    }
    TPrintPreviewForm preview(this);
    // Landscape when the columns together are wider than portraitWidth.
    preview.setOrientation(rows().totalWidth() > portraitWidth ? QPageLayout::Landscape : QPageLayout::Portrait);
    preview.printTitle(windowTitle(), "類別: " + category->currentText(),
                       QString("頁: %1/%2").arg(pageNumber()).arg(pageCount()));

    // Row 0, the titles, becomes the header; the widths are copied column by column.
    StringGridModel eGrid;
    eGrid.setHeader(rows().row(0));
    for (int column = 0; column < rows().columns(); ++column)
        eGrid.setColumnWidth(column, rows().columnWidth(column));
    const auto collect = [&] {
        for (int row = 1; row < rows().rows(); ++row) eGrid.appendRow(rows().row(row));
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    collect();
    // Each next page is loaded and appended until the paging button is disabled or a load fails,
    // which leaves the list on the last page loaded.
    while (nextButton->isEnabled()) {
        nextButtonClick();
        if (!pageLoaded) break;
        collect();
    }
    QApplication::restoreOverrideCursor();
    preview.lastLeftColumn = Cost;
    preview.printGrid(50, 130, eGrid, grid->font(), Cost);
    preview.exec();
}

ProductCategories TProductListForm::currentCategories() const {
    ProductCategories categories;
    // Item 0 is skipped, so the names line up with categoryOids.
    for (int item = 1; item < category->count(); ++item)
        categories.names.push_back(category->itemText(item).toStdString());
    categories.oids = categoryOids;
    return categories;
}

void TProductListForm::appendCategories(const ProductCategories &categories) {
    const QSignalBlocker quiet(category);
    // Only entries beyond the ones already known are added: with 3 known and 5 returned, the last
    // 2 are appended.
    for (std::size_t i = categoryOids.size(); i < categories.oids.size(); ++i) {
        categoryOids.push_back(categories.oids[i]);
        category->addItem(QString::fromStdString(categories.names[i]));
    }
}

void TProductListForm::ImportButtonClick() {
    // No import while picking or without the insert right.
    if (pickerMode() || !insertAction->isEnabled()) return;
    const QString file = QFileDialog::getOpenFileName(
        this, "匯入", QString::fromStdString(clientState().workingFolder.string()), "Excel File (*.xls *.xlsx)");
    if (!file.isEmpty()) importFile(file);
}

void TProductListForm::importFile(const QString &file) {
    // The same guard is repeated because importFile can be reached without the button.
    if (pickerMode() || !insertAction->isEnabled()) return;
    std::vector<CodeRow> branches;
    // The branch list is read now: its size sets the number of stock columns expected, and its
    // order sets the order of the oids sent.
    if (!requests([&] { branches = listCodeRows(*connection, "Branch"); })) return;
    ProductSheet sheet;
    try {
        const TZelboExcel book(file.toStdString());
        sheet = readProductSheet(book, int(branches.size()));
    } catch (const SpreadsheetError &error) {
        messageBox(QString::fromStdString(error.what()), this);
        return;
    }
    // Any bad row stops the import before anything is sent, and the bad rows are listed.
    if (!sheet.bad.empty()) {
        messageBox(file + " 有錯誤, 沒有匯入任何貨品:\n" + QString::fromStdString(badProductRowsText(sheet.bad)), this);
        return;
    }
    std::vector<std::int32_t> branchOids;
    for (const CodeRow &row : branches) branchOids.push_back(row.oid);
    // categories goes in as the list's current categories and is read back afterwards by
    // appendCategories.
    ProductCategories categories = currentCategories();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProductImportResult result = storeProductSheet(*connection, sheet, branchOids, categories,
                                                         clientState().currentEmployee.oid, dbDateTime(std::time(nullptr)));
    QApplication::restoreOverrideCursor();
    // Categories made before a stop exist all the same.
    appendCategories(categories);
    // After a lost connection the list keeps its rows until the reconnect:
    // the import's own message says what was stored.
    if (result.stop != ProductImportResult::Stop::connectionLost) refreshList();
    // The summary is shown in every case, including after a stop.
    messageBox(QString::fromStdString(productImportText(result, file.toStdString())), this);
}

void registerProductWindows() {
    // Registers a factory that makes a new list window for each owner.
    registerProductListWindow([](QWidget *owner) { return std::make_unique<TProductListForm>(owner); });
}
