/*
 * Runs the stock take dialog: a query fills a StockTakeSheet with one warehouse's report, the
 * reader writes counts into that sheet through counts_, and 調整 posts each pending difference with
 * postAdjustments. When a posting's reply is lost after its mark reached the server, that
 * adjustment is kept in inDoubt_ and settled through a DoubtfulSave made on first use, before a
 * later query, posting or close goes on. Filter changes, queries and closing first ask when
 * pending differences would be lost, and a declined filter change puts its box back. The
 * connection is lent after construction, so the paths that settle or post check it first.
 */
#include "client/documents/stocktake/stock_take_form.h"

#include "client/documents/item_actions/item_entry_actions.h"
#include "client/documents/items/reader_program.h"
#include "client/documents/stocktakelogic/stock_take_requests.h"
#include "client/reports/core/print_layout.h"
#include "client/reports/windows/report_fetch.h"
#include "client/reports/windows/report_form_base.h"
#include "client/shell/grid/string_grid_view.h"
#include "client/shell/modules/doubtful_save.h"
#include "client/shell/modules/pending_doubts.h"
#include "client/shell/modules/request_guard.h"
#include "client/shell/print/print_preview_form.h"
#include "client/shell/session/session_errors.h"
#include "client/shell/products/product_list_form.h"
#include "client/shell/state/client_state.h"
#include "common/core/date_time.h"
#include "common/protocol/protocol_codes.h"
#include "common/widgets/dialog_layout.h"
#include "common/widgets/dialogs.h"
#include "common/widgets/help_pages.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString noQueryMessage = QStringLiteral("請先選擇類別, 按[查詢]查詢現有的庫存.");
const QString unpostedQuestion = QStringLiteral("盤點的數量還未調整, 它們將會失去. 繼續嗎?");

// The stock take has no list to update: told later, an adjustment in doubt
// is spoken of as such.
DoubtTexts stockTakeDoubtTexts() {
    // Only the two texts shown after the connection returns are replaced; every other text stays
    // as documentDoubtTexts gives it.
    DoubtTexts texts = documentDoubtTexts();
    texts.laterFound = QStringLiteral("連線已恢復: 之前未能確定的存貨調整已經儲存%1, 不用再調整.");
    texts.laterNotStored = QStringLiteral("連線已恢復: 之前未能確定的存貨調整沒有儲存, 請再盤點調整.");
    return texts;
}

// Adds the label, then the box, then a gap of 10 to the row, so boxes appear in the order of the
// calls; the caller keeps the returned box.
QComboBox *addBox(QWidget *owner, QHBoxLayout *row, const char *name, const QString &label) {
    auto *box = new QComboBox(owner);
    box->setObjectName(name);
    box->setMinimumWidth(120);
    row->addWidget(new QLabel(label, owner));
    row->addWidget(box);
    row->addSpacing(10);
    return box;
}

// Auto-default is off so that Enter typed in the dialog does not press whichever button last had
// the focus.
QPushButton *addButton(QWidget *owner, QHBoxLayout *row, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption, owner);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumSize(90, 32);
    row->addWidget(button);
    return button;
}

// Same size and Enter behaviour as the captioned overload, but the button is built by
// makeActionButton from the action, so its click runs the action's slot.
QPushButton *addButton(QWidget *owner, QHBoxLayout *row, const char *name, QAction *action) {
    QPushButton *button = makeActionButton(owner, name, action);
    button->setAutoDefault(false);
    button->setMinimumSize(90, 32);
    row->addWidget(button);
    return button;
}

}  // namespace

// The initializers depend on each other: sheet_ needs the model of grid, and counts_ needs the
// line table of sheet_, so grid must stay declared before sheet_, and sheet_ before counts_.
TStockTakeForm::TStockTakeForm(QWidget *owner)
    : QDialog(owner), grid(new StringGridView(this)), sheet_(grid->grid()), counts_(sheet_.lines()) {
    setObjectName("TStockTakeForm");
    setWindowTitle("貨品盤點");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(800, 600);

    // The actions carry the keys; the buttons made from them below share their captions and slots.
    queryAction = makeDialogAction(this, "queryAction", "查詢 F2", Qt::Key_F2);
    printAction = makeDialogAction(this, "printAction", "列印 F11", Qt::Key_F11);
    helpAction = makeDialogAction(this, "helpAction", "說明 F1", Qt::Key_F1);
    exitAction = makeDialogAction(this, "exitAction", "退出 Esc", Qt::Key_Escape);

    auto *filters = new QHBoxLayout;
    listOption = addBox(this, filters, "listOption", "顯示:");
    listOption->addItems({"所有", "有存貨", "無存貨"});
    // shownOption starts at 1, the second item "有存貨", which is StockListOption::inStock since the
    // box items follow that enum's order.
    listOption->setCurrentIndex(shownOption);
    category = addBox(this, filters, "category", "類別:");
    category->addItem("所有");
    // Item 0 of the product list's box is skipped because this box already has its own "所有";
    // copying categoryOids alongside keeps entry k matched with item k + 1. Without a product list
    // form only "所有" is offered and categoryOids stays empty.
    if (auto *products = dynamic_cast<TProductListForm *>(clientState().productListForm)) {
        for (int item = 1; item < products->category->count(); ++item)
            category->addItem(products->category->itemText(item));
        categoryOids = products->categoryOids;
    }
    // The index changes above happen before the currentIndexChanged connections at the end, so
    // building the form runs no query.
    category->setCurrentIndex(0);
    // Left empty here; the opener copies the warehouse choice into it before exec.
    branch = addBox(this, filters, "branch", "倉庫:");
    filters->addStretch(1);

    auto *buttons = new QHBoxLayout;
    queryButton = addButton(this, buttons, "queryButton", queryAction);
    readButton = addButton(this, buttons, "readButton", "盤點");
    stockButton = addButton(this, buttons, "stockButton", "調整");
    printButton = addButton(this, buttons, "printButton", printAction);
    helpButton = addButton(this, buttons, "helpButton", helpAction);
    buttons->addStretch(1);
    closeButton = addButton(this, buttons, "closeButton", exitAction);

    grid->setObjectName("grid");
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTitlesFit(true);
    grid->setFigureColumnsFit({StockTakeColumn::recorded, StockTakeColumn::counted, StockTakeColumn::difference});
    grid->setStretchColumn(StockTakeColumn::name);
    // Headers only, no rows, so sheet_.queried() is false until a query succeeds.
    sheet_.setColumns();

    auto *body = new QVBoxLayout(this);
    body->addLayout(buttons);
    body->addLayout(filters);
    body->addWidget(grid, 1);

    connect(queryAction, &QAction::triggered, this, &TStockTakeForm::queryActionExecute);
    connect(printAction, &QAction::triggered, this, &TStockTakeForm::printActionExecute);
    connect(helpAction, &QAction::triggered, this, &TStockTakeForm::helpActionExecute);
    connect(exitAction, &QAction::triggered, this, &TStockTakeForm::exitActionExecute);
    connect(readButton, &QPushButton::clicked, this, &TStockTakeForm::readButtonClick);
    connect(stockButton, &QPushButton::clicked, this, &TStockTakeForm::stockButtonClick);
    // Each box passes its own shown index, which filterChanged either updates or restores.
    connect(listOption, &QComboBox::currentIndexChanged, this, [this] { filterChanged(listOption, shownOption); });
    connect(category, &QComboBox::currentIndexChanged, this, [this] { filterChanged(category, shownCategory); });
}

// Item 0 and any item past the end of categoryOids give 0. For example, item 3 gives
// categoryOids[2].
std::int32_t TStockTakeForm::selectedCategory() const {
    const int item = category->currentIndex();
    return item > 0 && item - 1 < int(categoryOids.size()) ? categoryOids[std::size_t(item - 1)] : 0;
}

// Asks only when rowsToAdjust finds a pending difference; an unread or fully posted sheet goes on
// without a question.
bool TStockTakeForm::countsMayGo() { return !sheet_.hasUnpostedCounts() || yesNoBox(unpostedQuestion, this); }

void TStockTakeForm::filterChanged(QComboBox *box, int &shownItem) {
    if (!countsMayGo()) {
        // Blocked so that putting the old index back does not fire currentIndexChanged and ask
        // again.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(shownItem);
        return;
    }
    shownItem = box->currentIndex();
    runQuery();
}

void TStockTakeForm::queryActionExecute() {
    if (countsMayGo()) runQuery();
}

// A missing warehouse stops before anything is cleared, so the sheet shown stays as it was.
void TStockTakeForm::runQuery() {
    const std::int32_t warehouse = ReportFormBase::chosenBranchOid(*branch);
    if (warehouse == 0) {
        messageBox("請先進入 [進階設定] 設定倉庫.", this);
        return;
    }
    // An adjustment in doubt belongs to the sheet shown: it is settled on
    // that sheet before a new one is read.
    if (inDoubt_ && (!connection || !settleLostAdjustment())) return;
    // The sheet is emptied before the fetch; if the fetch fails it stays with headers only,
    // queried() is false, and sheetBranch keeps the warehouse of the last successful query.
    shownOption = listOption->currentIndex();
    shownCategory = category->currentIndex();
    sheet_.setColumns();
    std::vector<QStringList> products;
    if (!fetchReport(this, connection, {"STOCK_TAKE", {warehouse, selectedCategory()}},
                     [&](WWWconnection &reply) { products = readStockTakeRows(reply); }))
        return;
    sheetBranch = warehouse;
    // shownOption is cast straight to StockListOption, relying on the box items following the enum
    // order.
    sheet_.fill(products, StockListOption(shownOption));
}

// Any outcome other than ItemAdded::Added, for example an unknown barcode, gives false.
bool TStockTakeForm::addCount(const std::string &barcode, std::int32_t count) {
    return counts_.addItem(barcode, count).outcome == ItemAdded::Added;
}

void TStockTakeForm::readButtonClick() {
    if (!sheet_.queried()) {
        messageBox(noQueryMessage, this);
        return;
    }
    const std::filesystem::path folder = clientState().workingFolder;
    // A reading replaces the counts: none of an earlier one may be posted
    // with it. Without the reader nothing is read, and nothing is lost.
    if (ReaderProgram(folder).available()) sheet_.clearCounts();
    // The reader writes through counts_ into the sheet's cells directly, so the totals row is
    // brought up to date afterwards.
    readFromReader(this, counts_, folder);
    sheet_.recomputeTotals();
}

void TStockTakeForm::stockButtonClick() {
    if (!yesNoBox("進行存貨調整嗎?", this)) return;
    Stock common;
    common.transDate = currentDateTime();  // one time for every adjustment of this run
    common.employee = clientState().currentEmployee.oid;
    // The branch of the sheet shown, not the current box choice, so every adjustment goes to the
    // warehouse the counts were made in.
    common.branch = sheetBranch;
    common.cancel = false;
    // With no connection, or none to be had again, nothing is posted and no message beyond the
    // reconnect's own is shown.
    if (!connection || !reconnectIfLost(this, *connection)) return;
    // An adjustment whose reply was lost last time is looked for first, and
    // so is a save in doubt of a window closed meanwhile: it may be one of
    // these adjustments.
    if (inDoubt_ && !settleLostAdjustment()) return;
    if (!settlePendingDoubts(*connection, this)) {
        messageBox(connectionLostMessage(), this);
        return;
    }
    // Stays empty unless a request was out and its mark reached the server when the connection was
    // lost.
    std::optional<AdjustmentInDoubt> inFlight;
    try {
        // The refused row's number is not used; each refused or unreadable row shows the same
        // message and posting goes on with the next row.
        postAdjustments(*connection, sheet_, common, [this](int) { messageBox("無法加入.", this); }, inFlight);
    } catch (const ConnectionLost &) {
        messageBox(connectionLostMessage(), this);
        // The doubt is recorded before settling is tried, so if settling fails now it is retried
        // before the next query, posting or close.
        inDoubt_ = std::move(inFlight);
        if (inDoubt_) {
            saving().doubt(inDoubt_->mark);
            settleLostAdjustment();
        }
    } catch (const UnsendableText &error) {
        // Rows stored before the unsendable one keep their adjusted marks; that row and the rows
        // after it stay pending.
        messageBox(unsendableTextMessage(error.field()), this);
    }
    // Run after every outcome, including a partial run, because markAdjusted changed recorded and
    // difference cells.
    sheet_.recomputeTotals();
}

DoubtfulSave &TStockTakeForm::saving() {
    // The first call binds *connection; later calls reuse the same DoubtfulSave, so callers make
    // sure connection is set before the first one.
    if (!saving_) saving_.emplace(this, *connection, stockTakeDoubtTexts());
    return *saving_;
}

bool TStockTakeForm::settleLostAdjustment() {
    // Not settled means the server could not be reached: inDoubt_ is kept for the next try.
    if (!saving().settled()) return false;
    // Stored and not cancelled since: the product's row takes it into its
    // recorded quantity, so that only what a count (made before or after
    // the loss) still differs from the server is sent again.
    const SaveMarkFinding &found = saving().found();
    // Example: recorded 10, counted 7, difference -3 was in flight. Found stored, the row's
    // recorded becomes 7 and its difference is recomputed to 0, so nothing is sent again. If not
    // stored, the row still holds -3 and is posted on the next run.
    if (found.stored && found.later != Delete)
        sheet_.takeStoredAdjustment(inDoubt_->adjustment.product, inDoubt_->adjustment.quantity);
    inDoubt_.reset();
    sheet_.recomputeTotals();
    return true;
}

void TStockTakeForm::printActionExecute() {
    TPrintPreviewForm preview(this);
    // Landscape only when the grid is wider than portraitGridWidth.
    if (grid->grid().totalWidth() > portraitGridWidth) preview.setOrientation(QPageLayout::Landscape);
    preview.printTitle(QString::fromStdString(clientState().companyName), windowTitle(), "");
    preview.printGrid(50, 150, *grid, StockTakeColumn::name);
    preview.exec();
}

void TStockTakeForm::helpActionExecute() {
    openHelpPage(QString::fromStdString(clientState().workingFolder.string()), "help/report.htm");
}

// Shares reject with Esc and the close box, so every way out asks the same questions.
void TStockTakeForm::exitActionExecute() { reject(); }

// Without a doubt, or without a connection to settle it with, only the question about pending
// counts is asked.
void TStockTakeForm::reject() {
    if (inDoubt_ && connection) {
        // Settled when the server can be reached; out of reach, the
        // adjustment may have gone in, and is looked for after the next
        // login, once this window is gone.
        const Stock adjustment = inDoubt_->adjustment;
        // The callback leaves out the in-doubt row itself, whose difference still equals the
        // adjustment, so the employee is asked only about counts that would really be lost.
        const Leaving leaving = saving().leaving({}, [&] {
            // The run stopped at the adjustment in doubt: the counts after
            // it were never posted, and closing loses them as ever.
            return !sheet_.hasUnpostedCountsBesides(adjustment.product, adjustment.quantity) ||
                   yesNoBox(unpostedQuestion, this);
        });
        // Staying keeps inDoubt_ and the sheet exactly as they were.
        if (leaving == Leaving::stay) return;
        if (leaving == Leaving::foundStored && saving().found().later != Delete)
            sheet_.takeStoredAdjustment(adjustment.product, adjustment.quantity);
        inDoubt_.reset();
        // This outcome closes at once, without the countsMayGo question below; every other outcome
        // recomputes totals and goes on to it.
        if (leaving == Leaving::leave) {
            QDialog::reject();
            return;
        }
        sheet_.recomputeTotals();
    }
    // Closing loses the counts as a new query would.
    if (countsMayGo()) QDialog::reject();
}
